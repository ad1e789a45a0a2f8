// Recordset texts: whatever the reader accepts, it writes out as a text that reads back and
// writes again to the very same bytes.
#include "FuzzCheck.h"
#include "xml/RecordsetXml.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RecordsetPtr accepted;
    try {
        accepted = readRecordsetXml(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const EXmlError&) {
        return 0;
    }
    const QByteArray written = writeRecordsetXml(*accepted);
    RecordsetPtr reread;
    try {
        reread = readRecordsetXml(std::string_view(written.constData(), std::size_t(written.size())));
    } catch (const EXmlError& error) {
        std::fprintf(stderr, "rereading what was written failed: %s\n", error.what());
        std::abort();
    }
    QE_FUZZ_CHECK(reread->recordCount() == accepted->recordCount());
    QE_FUZZ_CHECK(writeRecordsetXml(*reread) == written);
    return 0;
}
