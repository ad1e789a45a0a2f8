/*
 * Escapes a value through UTF-8 for use in a parameter text, raising an exception that quotes the
 * value when it cannot be escaped.
 */
#include "shared/ParamText.h"

#include "core/Exception.h"
#include "xml/XmlEscape.h"

#include <string>

using namespace Qt::StringLiterals;

QString xmlAttributeValue(QStringView value)
{
    const QByteArray utf8 = value.toUtf8();
    std::string escaped;
    if (!appendEscapedAttribute(escaped, std::string_view(utf8.constData(), std::size_t(utf8.size()))))
        throw Exception(u"参数值含有空字符，不能写入参数文本：%1"_s.arg(value.toString()));
    return QString::fromStdString(escaped);
}
