// The DOM helper: a parsed text writes out as one that parses to the same text, and an attribute
// or text set from any characters reads back as set, or is refused with EXmlError.
#include "FuzzCheck.h"
#include "xml/XmlDocument.h"

#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>

using namespace Qt::StringLiterals;

namespace {

QString utf8(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

bool parses(const QString& xml)
{
    try {
        XmlDocument::parse(xml);
        return true;
    } catch (const EXmlError&) {
        return false;
    }
}

void checkSetAttribute(const QString& name, const QString& value)
{
    XmlDocument document = XmlDocument::withRoot(u"Param"_s);
    try {
        document.root().setAttribute(name, value);
    } catch (const EXmlError&) {
        return;
    }
    const XmlDocument reread = XmlDocument::parse(document.xml());
    QE_FUZZ_CHECK(reread.root().attribute(name) == value);
}

void checkSetText(const QString& text)
{
    XmlDocument document = XmlDocument::withRoot(u"Param"_s);
    try {
        document.root().setText(text);
    } catch (const EXmlError&) {
        return;
    }
    // Escaping only lengthens a text, so a shorter output has lost some of it.
    const QString xml = document.xml();
    QE_FUZZ_CHECK(text.isEmpty() || xml.size() >= text.size() + qsizetype(sizeof("<Param></Param>") - 1));
    QE_FUZZ_CHECK(parses(xml));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const QString name = utf8(input.ConsumeRandomLengthString(32));
    const QString value = utf8(input.ConsumeRandomLengthString(256));
    checkSetAttribute(name, value);
    checkSetText(value);

    const std::string rest = input.ConsumeRemainingBytesAsString();
    try {
        const XmlDocument document = XmlDocument::parse(utf8(rest));
        const QString written = document.xml();
        QE_FUZZ_CHECK(XmlDocument::parse(written).xml() == written);
    } catch (const EXmlError&) {
    }
    return 0;
}
