/*
 * Fills key and display lists through the host library's dictionary function, then adjusts them in
 * place: codes are put before the names first, and the entry for all is added last.
 */
#include "Dllinterface.h"
#include "HostLibraries.h"
#include "shared/qePubUtils.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool showsCodeByDefault(const QString& dictionaryName)
{
    return dictionaryName == u"用户账套" || dictionaryName == u"基金账套" || dictionaryName == u"管理账套";
}

} // namespace

int FillDictionaryToItems(const QString& dictionaryName, QStringList* keys, QStringList* display, bool addAll,
                          const Variant& showCode)
{
    const auto fill = reinterpret_cast<TFillDictionaryToItems>(
        GetLibProcAddress(u"qeCommon.dll"_s, "FillDictionaryToItems"));
    if (fill == nullptr)
        return 0;
    const int count = fill(reinterpret_cast<const char16_t*>(dictionaryName.utf16()), keys, display);
    if (count <= 0)
        return count;

    // Anything but a Boolean leaves the choice to the dictionary's name.
    const bool withCode =
        showCode.type() == Variant::Type::Boolean ? showCode.toBool() : showsCodeByDefault(dictionaryName);
    if (withCode && keys != nullptr && display != nullptr) {
        // Bounded by both lists as well as the count: a count of 5 with 3 names changes 3.
        const qsizetype shown = std::min({qsizetype(count), keys->size(), display->size()});
        for (qsizetype i = 0; i < shown; ++i)
            (*display)[i] = keys->at(i) + u'_' + display->at(i);
    }
    // Must follow the code prefixes, or this entry would read "0_<全部>". The returned count leaves
    // it out: 3 entries give lists of 4 and a result of 3.
    if (addAll && count > 1) {
        if (keys != nullptr)
            keys->prepend(u"0"_s);
        if (display != nullptr)
            display->prepend(u"<全部>"_s);
    }
    return count;
}
