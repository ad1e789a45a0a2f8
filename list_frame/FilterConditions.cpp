/*
 * Tests field values against filter conditions given as a code and a value. The code text becomes
 * an integer once, then the values are trimmed and go to one of two helpers, one for texts and one
 * for ordered numbers. Dates take the same path after losing their dashes.
 */
#include "list_frame/FilterConditions.h"

#include "core/NumberFormat.h"
#include "core/TextUtils.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int codeAlways = 99;

bool matchTexts(QStringView A, QStringView B, int code)
{
    switch (code) {
    case 0:
        return B == A;
    case 1:
        return B != A;
    case 2:
        // Qt lets every string start with an empty one, so the empty A has to be ruled out first.
        return !A.isEmpty() && B.startsWith(A);
    case 3:
        return B.endsWith(A);
    case 4:
        return !A.isEmpty() && B.contains(A);
    case 5:
        return A.isEmpty() || !B.contains(A);
    default:
        return true;
    }
}

bool compareNumbers(const std::optional<Decimal>& A, const std::optional<Decimal>& B, int code)
{
    if (!A || !B)
        return false;
    // B is the record's side: with A 10 and B 12, code 6 passes and code 7 fails.
    return code == 6 ? *B > *A : *B < *A;
}

} // namespace

int conditionCode(QStringView code)
{
    bool isInteger = false;
    const int value = code.toInt(&isInteger);
    return isInteger ? value : codeAlways;
}

bool MatchCondition(const QString& A, const QString& B, const QString& code, bool isDate)
{
    return MatchCondition(A, B, conditionCode(code), isDate, QLocale());
}

bool MatchCondition(QStringView A, QStringView B, int code, bool isDate, const QLocale& locale)
{
    A = trimBlanks(A);
    B = trimBlanks(B);
    if (isDate) {
        // "2024-01-05" becomes "20240105", so codes 6 and 7 can order dates as plain numbers.
        const QString a = A.toString().remove(u'-');
        const QString b = B.toString().remove(u'-');
        return MatchCondition(a, b, code, false, locale);
    }
    if (code == 6 || code == 7)
        return compareNumbers(textToNumber(A, locale), textToNumber(B, locale), code);
    return matchTexts(A, B, code);
}

bool MatchNumber(const Decimal& A, const std::optional<Decimal>& B, int code)
{
    switch (code) {
    case 0:
        return B && *B == A;
    case 1:
        return !B || *B != A;
    case 6:
    case 7:
        return compareNumbers(A, B, code);
    default:
        // A NULL field is tested as an empty text here, so code 5 passes it.
        return matchTexts(numberToText(A), B ? numberToText(*B) : QString(), code);
    }
}

QString MatchPickListKeys(const QStringList& pickList, const QStringList& keyList, const QString& A,
                          const QString& code)
{
    const int condition = conditionCode(code);
    const QLocale locale;
    QString keys;
    // Stops at the end of the shorter list.
    for (qsizetype i = 0; i < pickList.size() && i < keyList.size(); ++i) {
        if (MatchCondition(A, pickList[i], condition, false, locale))
            keys += keyList[i] + u';';
    }
    return keys;
}
