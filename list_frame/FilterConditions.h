#pragma once

#include "core/Decimal.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// The tests of the list's filter conditions, on texts and numbers alone.
//
// Condition codes: 0 equals, 1 differs, 2 begins with, 3 ends with, 4 contains, 5 does not
// contain (texts exactly, letter case included), 6 greater than, 7 less than (numbers); any other
// code, among them 99 (the blank choice), passes every value.

// The code a condition text names; 99 for a text that is not an integer.
int conditionCode(QStringView code);

// Whether a record's field text B passes the condition against the value text A. Both are
// trimmed; for a date row every "-" is removed from both first, so that year-month-day dates
// compare as digit strings. An empty A occurs nowhere: codes 2 and 4 fail, 5 passes, 3 passes.
// Codes 6 and 7 read both as decimal numbers in the user's locale, without group separators; the
// row fails when either is not a number.
bool MatchCondition(const QString& A, const QString& B, const QString& code, bool isDate);
// The same with the code read and the locale chosen once, for testing many records.
bool MatchCondition(QStringView A, QStringView B, int code, bool isDate, const QLocale& locale);

// A number row: the field's value B (empty for NULL) against the condition's value A, compared as
// numbers for codes 0, 1, 6 and 7, so that the editor's formatting ("1,234.50") and a field's
// trailing zeros do not matter. A NULL field is equal to nothing, greater and less than nothing.
bool MatchNumber(const Decimal& A, const std::optional<Decimal>& B, int code);

// The keys of the pick-list entries whose display text passes the condition against A, each
// followed by ";", in the list's order ("2;12;"). Entries without a key are skipped.
QString MatchPickListKeys(const QStringList& pickList, const QStringList& keyList, const QString& A,
                          const QString& code);
