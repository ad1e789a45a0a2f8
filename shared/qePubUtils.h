#pragma once

#include "core/TDateTime.h"
#include "core/Variant.h"
#include "shared/SharedSettings.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class QWidget;

// The module's helper routines that reach outside it: host dictionaries, the database and
// account dates, system parameters of an account set, window skinning (see SharedSettings.h for
// the host's shared settings block). Entries of host libraries are looked up by name at each
// use; a missing entry is never an error, the routine falls back as stated. UI thread only.

// Fills the lists (either may be null) from the host dictionary of that name and returns the
// number of its entries. Without the host entry, or when it gives no entries, the lists stay as
// they were. With entries:
// - showCode, when a Boolean, decides whether each display text becomes "key_text"; any other
//   value (Null included) means yes exactly for "用户账套", "基金账套" and "管理账套". Only done
//   when both lists are given.
// - addAll puts "0" / "<全部>" first when there is more than one entry; that entry is not counted.
int FillDictionaryToItems(const QString& dictionaryName, QStringList* keys, QStringList* display,
                          bool addAll = false, const Variant& showCode = Variant());

// The database's date and time; the local clock when the host entry is missing.
TDateTime GetDatabaseDate();

// GetDatabaseDate plus the "AccountDateStep" days of section "SysInfo" in the host executable's
// settings file (its path with the extension replaced by, or else followed by, ".ini"), cut to
// the whole day. A missing file or key counts as 0 days.
TDateTime GetAccountDate();

// Reads a system parameter of an account set through the business method "Get_Account_SysParam".
// value starts as defaultValue and becomes the first field of the first returned record as text
// (NULL gives ""). Returns the business call's result; a negative one shows the host's error
// text, when there is one, in a message box captioned "获取参数". Callers that need no result
// simply ignore it. Errors of the returned recordset text itself propagate.
int GetAccountSysParam(std::int32_t fundId, const QString& paramName, const QString& defaultValue,
                       QString& value);

// Give a form or a dialog form the host's look ("qeSkin.dll"); skipped without the host entry.
// SkinDialogForm also does nothing while the shared settings block is not attached.
void SkinForm(QWidget* form, std::int32_t reserved);
void SkinDialogForm(QWidget* form, std::int32_t reserved);

// A code and its name.
struct TKeyValueNode {
    QString Code;
    QString Name;
};

// The host's business categories, in the host's order.
const std::array<TKeyValueNode, 16>& BusinessCategories();
