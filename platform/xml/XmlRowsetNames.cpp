/*
 * Learns which prefixes a text binds to the four recordset namespaces and builds qualified names
 * from them; a namespace without a declaration keeps its default prefix.
 */
#include "xml/XmlRowsetNames.h"

XmlRowsetNames::XmlRowsetNames(const std::vector<std::pair<QString, QString>>& rootAttributes)
{
    for (const auto& [name, uri] : rootAttributes) {
        QString prefix;
        // "xmlns:s" yields the prefix "s". A plain "xmlns" leaves it empty, and qualified() then
        // returns the local name alone. If two declarations bind one namespace, the later wins.
        if (name.startsWith(u"xmlns:"))
            prefix = name.sliced(6);
        else if (name != u"xmlns")
            continue;
        const QByteArray value = uri.toUtf8();
        const std::string_view namespaceName(value.constData(), std::size_t(value.size()));
        if (namespaceName == XmlRowsetNs::Schema)
            m_schema = prefix;
        else if (namespaceName == XmlRowsetNs::Datatype)
            m_datatype = prefix;
        else if (namespaceName == XmlRowsetNs::Rowset)
            m_rowset = prefix;
        else if (namespaceName == XmlRowsetNs::Row)
            m_row = prefix;
    }
}

QString XmlRowsetNames::qualified(const QString& prefix, QStringView local)
{
    if (prefix.isEmpty())
        return local.toString();
    return prefix + u':' + local;
}
