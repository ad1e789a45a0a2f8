#pragma once

#include "core/TDateTime.h"

#include <QString>
#include <QStringView>

// Date-times as stored texts (settings files, filter values).

// "YYYY-MM-DD" for a whole day, "YYYY-MM-DD HH:MM:SS" otherwise; the time is rounded to the
// nearest second, so 23:59:59.6 becomes the next day.
QString qeDateToStr(TDateTime value);

// Reads what qeDateToStr writes, and the other ISO forms of TDateTime::parseIso ("T" between
// date and time, milliseconds); blanks around are allowed. Any other text, or an impossible
// date, gives the default.
TDateTime qeStrToDateTime(QStringView text, TDateTime defaultValue);
