#pragma once

#include <QString>
#include <QStringView>
#include <string_view>
#include <utility>
#include <vector>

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
    XmlRowsetNames() = default;
    // The root element's attributes, name and value.
    explicit XmlRowsetNames(const std::vector<std::pair<QString, QString>>& rootAttributes);

    // Qualified names ("s:ElementType", "rs:number") in the text's own prefixes.
    QString schema(QStringView local) const { return qualified(m_schema, local); }
    QString datatype(QStringView local) const { return qualified(m_datatype, local); }
    QString rowset(QStringView local) const { return qualified(m_rowset, local); }
    QString row(QStringView local) const { return qualified(m_row, local); }

private:
    static QString qualified(const QString& prefix, QStringView local);
    QString m_schema = QStringLiteral("s");
    QString m_datatype = QStringLiteral("dt");
    QString m_rowset = QStringLiteral("rs");
    QString m_row = QStringLiteral("z");
};
