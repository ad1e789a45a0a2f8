/*
 * Reads the remembered section in one pass into a map with case-folded keys, gathers the numbered
 * field names beside it, then sorts and filters them. Codes and values are looked up only for
 * entries that are kept.
 */
#include "dialogs/LastSelect.h"

#include "Qeiniutils.h"
#include "core/TextUtils.h"

#include <QHash>
#include <algorithm>

using namespace Qt::StringLiterals;

QString lastSelectKey(const QString& name, int i)
{
    return name + QString::number(i);
}

std::vector<RememberedCondition> readLastSelect(const TqeIniFile& ini, const QStringList& offeredFields,
                                                int limit)
{
    // Keys match without regard to case; the first of equal keys counts, as reading finds it.
    QHash<QString, QString> values;
    const QString namePrefix = u"fieldname"_s;
    std::vector<std::pair<int, QString>> entries; // number and field name
    for (const auto& [key, value] : ini.ReadSectionValues(LastSelectSection)) {
        const QString folded = key.toCaseFolded();
        if (values.contains(folded))
            continue;
        values.insert(folded, value);
        if (!folded.startsWith(namePrefix))
            continue;
        // Only the number as lastSelectKey writes it: no sign, no leading zero.
        const QString number = folded.sliced(namePrefix.size());
        bool isNumber = false;
        const int i = number.toInt(&isNumber);
        // Writing the number back exposes other spellings: "01" reads as 1 but is written "1", so
        // "fieldname01" is no entry.
        if (isNumber && i >= 1 && QString::number(i) == number)
            entries.emplace_back(i, value);
    }
    // A missing or unreadable count becomes 0, and as entries start at 1, nothing is restored
    // then.
    const int count = parseInt32(values.value(u"icount"_s)).value_or(0);
    // The file may list entries in any order; sorting by number lets the loop stop at the first
    // one above the count.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    const QString offeredText = u","_s + joinDelimited(offeredFields, u',') + u","_s;
    std::vector<RememberedCondition> conditions;
    for (const auto& [i, name] : entries) {
        if (i > count)
            break;
        if (name.isEmpty() || !offeredText.contains(u","_s + name + u","_s) || !offeredFields.contains(name))
            continue;
        // Tested after the field check, so skipped entries do not use up the limit.
        if (int(conditions.size()) == limit)
            break;
        // The prefixes are lower case because the map holds folded keys.
        conditions.push_back({name, values.value(lastSelectKey(u"fieldtj"_s, i), u"0"_s),
                              values.value(lastSelectKey(u"fieldvalue"_s, i))});
    }
    return conditions;
}
