#include "xml/XmlRowsetNames.h"

#include <cstring>

XmlRowsetNames::XmlRowsetNames(const pugi::xml_node& root)
{
    for (const pugi::xml_attribute& attribute : root.attributes()) {
        const std::string_view name = attribute.name();
        std::string prefix;
        if (name.starts_with("xmlns:"))
            prefix = name.substr(6);
        else if (name != "xmlns")
            continue;
        const std::string_view uri = attribute.value();
        if (uri == XmlRowsetNs::Schema)
            m_schema = prefix;
        else if (uri == XmlRowsetNs::Datatype)
            m_datatype = prefix;
        else if (uri == XmlRowsetNs::Rowset)
            m_rowset = prefix;
        else if (uri == XmlRowsetNs::Row)
            m_row = prefix;
    }
}

std::string XmlRowsetNames::qualified(const std::string& prefix, std::string_view local)
{
    if (prefix.empty())
        return std::string(local);
    std::string name = prefix;
    name += ':';
    name += local;
    return name;
}
