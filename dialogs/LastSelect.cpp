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
    const int count = ini.ReadInteger(LastSelectSection, u"iCount"_s, 0);
    // Keys match without regard to case; the first of equal keys counts, as reading finds it.
    QHash<QString, QString> values;
    const QString namePrefix = u"fieldname"_s;
    std::vector<int> entries;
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
        if (isNumber && i >= 1 && i <= count && QString::number(i) == number)
            entries.push_back(i);
    }
    std::sort(entries.begin(), entries.end());

    const QString offeredText = u","_s + joinDelimited(offeredFields, u',') + u","_s;
    std::vector<RememberedCondition> conditions;
    for (const int i : entries) {
        const QString name = values.value(lastSelectKey(u"fieldname"_s, i));
        if (name.isEmpty() || !offeredText.contains(u","_s + name + u","_s) || !offeredFields.contains(name))
            continue;
        if (int(conditions.size()) == limit)
            break;
        conditions.push_back({name, values.value(lastSelectKey(u"fieldtj"_s, i), u"0"_s),
                              values.value(lastSelectKey(u"fieldvalue"_s, i))});
    }
    return conditions;
}
