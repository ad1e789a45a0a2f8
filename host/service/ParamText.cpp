/*
 * Turns the parameter text of a call into a list of attribute names and values. The constructor
 * does all the parsing and structural checks, so an object that exists holds one well-formed Param
 * element with distinct names. The accessors only search that list: fundId and verifiedFlag go
 * through required, which goes through value.
 */
#include "service/ParamText.h"

#include "core/MessageExcerpt.h"
#include "core/TextUtils.h"
#include "service/ServiceError.h"

#include <QSet>
#include <pugixml.hpp>

using namespace Qt::StringLiterals;

ParamText::ParamText(const QString& xml)
{
    if (xml.size() > MaxParamTextLength)
        throw ParameterError(u"参数文本过长：%1 个字符，至多 %2 个"_s.arg(
            QString::number(xml.size()), QString::number(MaxParamTextLength)));
    const QByteArray utf8 = xml.toUtf8();
    pugi::xml_document document;
    // The encoding is stated so that pugixml does not guess it from the first bytes.
    const pugi::xml_parse_result parsed = document.load_buffer(utf8.constData(), std::size_t(utf8.size()),
                                                               pugi::parse_default, pugi::encoding_utf8);
    // The parser's offset counts from 0 and in UTF-8 bytes, so the position reported can lie
    // beyond the character count.
    if (!parsed)
        throw ParameterError(u"参数文本不是有效的 XML（第 %1 个字节处：%2）：%3"_s.arg(
            QString::number(parsed.offset + 1), QString::fromUtf8(parsed.description()),
            messageExcerpt(xml)));

    pugi::xml_node root;
    int elements = 0;
    for (pugi::xml_node node : document.children()) {
        if (node.type() == pugi::node_element) {
            root = node;
            ++elements;
        }
    }
    // Two Param elements are refused as well; root would then be just the last of them.
    if (elements != 1 || std::string_view(root.name()) != "Param")
        throw ParameterError(u"参数文本应为一个 Param 元素：%1"_s.arg(messageExcerpt(xml)));

    QSet<QString> names;
    for (pugi::xml_attribute attribute : root.attributes()) {
        QString name = fromUtf8Exactly(attribute.name());
        // pugixml itself accepts a repeated attribute, so without this check value() would
        // silently return the first one.
        if (names.contains(name))
            throw ParameterError(u"参数 %1 重复：%2"_s.arg(messageExcerpt(name), messageExcerpt(xml)));
        names.insert(name);
        m_attributes.emplace_back(std::move(name), fromUtf8Exactly(attribute.value()));
    }
}

std::optional<QString> ParamText::value(const char* name) const
{
    const QString key = QString::fromUtf8(name);
    for (const auto& [attribute, text] : m_attributes) {
        // An attribute that is present but empty yields an empty text, not nullopt.
        if (attribute == key)
            return text;
    }
    return std::nullopt;
}

QString ParamText::required(const char* name) const
{
    std::optional<QString> text = value(name);
    if (!text)
        throw ParameterError(u"缺少参数 %1"_s.arg(QString::fromUtf8(name)));
    return *std::move(text);
}

int ParamText::fundId() const
{
    // Only the form of the number is checked here, not whether the account set exists.
    const QString text = required("FundID");
    const std::optional<std::int32_t> id = parseInt32(text);
    if (!id)
        throw ParameterError(u"账套编号（FundID）“%1”不是整数"_s.arg(messageExcerpt(text)));
    return *id;
}

bool ParamText::verifiedFlag() const
{
    // The comparison is exact: "01" or " 1" is refused.
    const QString text = required("vc_fhbz");
    if (text == u"1"_s)
        return true;
    if (text == u"0"_s)
        return false;
    throw ParameterError(u"复核标志（vc_fhbz）“%1”应为 0 或 1"_s.arg(messageExcerpt(text)));
}
