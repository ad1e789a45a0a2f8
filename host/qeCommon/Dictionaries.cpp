/*
 * Exports a lookup that fills two parallel lists, keys and display texts, from a query. The
 * exported function turns away null and unlisted names with 0 before any query runs, and
 * readDictionary does the rest. The result is the number of records, or negative on failure, with
 * the cause logged.
 */
#include "HostLibraries.h"
#include "core/HandlerErrors.h"
#include "qeCommon/HostLog.h"
#include "qefaLib/HostQuery.h"

#include <algorithm>
#include <array>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace {

bool isKnownDictionary(const QString& name)
{
    // The match is exact, case and spaces included.
    static const std::array<QString, 4> known{u"用户列表"_s, u"基金账套"_s, u"用户账套"_s, u"管理账套"_s};
    return std::find(known.begin(), known.end(), name) != known.end();
}

// Both lists are built first, so that a failure halfway leaves the caller's lists as they were.
int readDictionary(const QString& name, QStringList* keys, QStringList* display)
{
    RecordsetPtr recordset;
    QString errorText;
    const int result =
        requireRecordset(u"qeHost_Dictionary"_s, paramXml({{u"Name"_s, name}}), recordset, errorText);
    if (result < 0) {
        qCWarning(lcHostCommon, "dictionary %s: %s", qUtf8Printable(name), qUtf8Printable(errorText));
        return result;
    }
    const int keyField = recordset->requireField(u"VC_KEY");
    const int textField = recordset->requireField(u"VC_TEXT");
    QStringList newKeys;
    QStringList newDisplay;
    // Both lists grow by one entry per record, so the same index in each belongs to the same
    // record.
    for (recordset->moveFirst(); !recordset->eof(); recordset->moveNext()) {
        newKeys.append(recordset->value(keyField).toString());
        newDisplay.append(recordset->value(textField).toString());
    }
    // Counted before the lists are moved away. Either pointer may be null: three records return 3
    // even when the caller takes neither list.
    const auto count = static_cast<int>(newKeys.size());
    if (keys != nullptr)
        *keys = std::move(newKeys);
    if (display != nullptr)
        *display = std::move(newDisplay);
    return count;
}

} // namespace

extern "C" Q_DECL_EXPORT int FillDictionaryToItems(const char16_t* dictionaryName, QStringList* keys,
                                                   QStringList* display)
{
    if (dictionaryName == nullptr)
        return 0;
    const QString name = QString::fromUtf16(dictionaryName);
    if (!isKnownDictionary(name))
        return 0;
    try {
        return readDictionary(name, keys, display);
    } catch (...) {
        qCWarning(lcHostCommon, "dictionary %s: %s", qUtf8Printable(name),
                  qUtf8Printable(handlerErrorMessage(std::current_exception())));
        // An exception becomes -1, whereas a failed query returns its own negative result.
        return -1;
    }
}
static_assert(std::is_same_v<decltype(&FillDictionaryToItems), TFillDictionaryToItems>);
