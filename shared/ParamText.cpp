/*
 * Escapes a value for a parameter attribute by way of UTF-8, the form the escaper reads and
 * appends.
 */
#include "shared/ParamText.h"

#include "core/Exception.h"
#include "core/MessageExcerpt.h"
#include "core/TextUtils.h"
#include "xml/XmlEscape.h"

#include <string>

using namespace Qt::StringLiterals;

QString xmlAttributeValue(QStringView value)
{
    const QByteArray utf8 = value.toUtf8();
    std::string escaped;
    // A code point comes back only for a forbidden character; throwing then discards the partly
    // built text.
    if (const std::optional<char32_t> forbidden =
            appendEscapedAttribute(escaped, std::string_view(utf8.constData(), std::size_t(utf8.size()))))
        throw Exception(u"参数值含有 XML 不允许的字符 %1，不能写入参数文本：%2"_s.arg(
            codePointName(*forbidden), messageExcerpt(value)));
    return fromUtf8Exactly(escaped);
}
