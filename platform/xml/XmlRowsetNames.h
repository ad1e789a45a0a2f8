#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

// The namespaces of a recordset text and the prefixes that bind them. A reader takes the prefixes
// from the root element's declarations (falling back to the usual ones), so that texts using other
// prefixes load too; the writer uses the usual ones.
namespace XmlRowsetNs {
inline constexpr std::string_view Schema = "uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882";
inline constexpr std::string_view Datatype = "uuid:C2F41010-65B3-11d1-A29F-00AA00C14882";
inline constexpr std::string_view Rowset = "urn:schemas-microsoft-com:rowset";
inline constexpr std::string_view Row = "#RowsetSchema";
} // namespace XmlRowsetNs

class XmlRowsetNames {
public:
    explicit XmlRowsetNames(const pugi::xml_node& root);

    // Qualified names ("s:ElementType", "rs:number") in the text's own prefixes.
    std::string schema(std::string_view local) const { return qualified(m_schema, local); }
    std::string datatype(std::string_view local) const { return qualified(m_datatype, local); }
    std::string rowset(std::string_view local) const { return qualified(m_rowset, local); }
    std::string row(std::string_view local) const { return qualified(m_row, local); }

private:
    static std::string qualified(const std::string& prefix, std::string_view local);
    std::string m_schema = "s";
    std::string m_datatype = "dt";
    std::string m_rowset = "rs";
    std::string m_row = "z";
};
