#pragma once

#include <QStringList>
#include <cstdint>

class QWidget;

// Entry points of the host libraries reached by name through GetLibProcAddress. Callers look
// each one up at the moment of use and skip the call when it is missing.

// "qeCommon.dll" FillDictionaryToItems: replaces the lists (either may be null) with the keys and
// texts of the host dictionary of that name, in matching order from position 0, and returns the
// number of entries. An unknown dictionary gives 0 and a failed host call a negative number;
// both leave the lists alone.
using TFillDictionaryToItems = int (*)(const char16_t* dictionaryName, QStringList* keys,
                                       QStringList* display);

// "qeCommon.dll" GetDatabaseDate: the database's clock as TDateTime days; the local clock when the
// database cannot be asked.
using TGetDatabaseDate = double (*)();

// "qeSkin.dll" SkinForm and SkinDialogForm: give a form or a dialog form the host's look. The
// integer is reserved; callers pass 0.
using TSkinForm = void (*)(QWidget* form, std::int32_t reserved);
