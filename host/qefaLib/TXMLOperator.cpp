/*
 * Reads and writes attributes of an XML document by element path. Paths are steps separated by
 * slashes and start below the root, which they do not name: "A/B" is child B of the root's child
 * A, and an empty path is the root itself. Reading leaves the document as it is, while writing
 * creates the missing steps.
 */
#include "Qexmloperate.h"
#include "core/Exception.h"

using namespace Qt::StringLiterals;

namespace {

XmlElement findElement(const XmlDocument& document, const QString& path)
{
    XmlElement element = document.root();
    for (const QStringView step : QStringView(path).split(u'/', Qt::SkipEmptyParts)) {
        element = element.firstChild(step);
        if (element.isNull())
            break;
    }
    return element;
}

// Follows the first child of each name and appends one where it is missing, so repeated calls with
// one path reach the same element.
XmlElement findOrCreateElement(const XmlDocument& document, const QString& path)
{
    XmlElement element = document.root();
    for (const QStringView step : QStringView(path).split(u'/', Qt::SkipEmptyParts)) {
        XmlElement child = element.firstChild(step);
        element = child.isNull() ? element.appendChild(step) : child;
    }
    return element;
}

} // namespace

TXMLOperator::TXMLOperator(const QString& xmlText) : m_document(XmlDocument::parse(xmlText)) {}

Variant TXMLOperator::GetElementAttr(const QString& elementPath, const QString& attrName, int /*flag*/) const
{
    const std::optional<QString> value = findElement(m_document, elementPath).attribute(attrName);
    // A missing attribute gives an empty Variant, which differs from an attribute whose text is
    // empty.
    return value ? Variant(*value) : Variant();
}

void TXMLOperator::SetElement(const QString& elementPath, const QStringList& names,
                              const std::vector<Variant>& values, const QString& text, int /*flag*/)
{
    if (static_cast<std::size_t>(names.size()) != values.size())
        throw EXmlError(u"设置 XML 属性：%1 个属性名对应 %2 个值"_s.arg(names.size()).arg(values.size()));
    // Everything that can fail is checked first, so that a failure changes nothing.
    QStringList texts;
    texts.reserve(names.size());
    for (const Variant& value : values)
        texts.append(value.toString());
    // Path steps are checked along with the attribute names, since each may become the name of a
    // new element.
    QStringList checked = names;
    checked.append(elementPath.split(u'/', Qt::SkipEmptyParts));
    for (const QString& name : std::as_const(checked))
        XmlDocument::requireValidName(name);
    for (const QString& value : std::as_const(texts))
        XmlDocument::requireValidText(value);
    XmlDocument::requireValidText(text);
    XmlElement element = findOrCreateElement(m_document, elementPath);
    for (qsizetype i = 0; i < names.size(); ++i)
        element.setAttribute(names[i], texts[i]);
    // Empty text leaves the element's present text alone; it does not clear it.
    if (!text.isEmpty())
        element.setText(text);
}
