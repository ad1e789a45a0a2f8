#pragma once

#include <QString>

// The business methods the service tests call, by the names the module sends.
namespace cashmethods {
using namespace Qt::StringLiterals;
inline const QString Add = u"qeZEPLO_PLUS_CashAccount_Add"_s;
inline const QString Del = u"qeZEPLO_PLUS_CashAccount_Del"_s;
inline const QString Edt = u"qeZEPLO_PLUS_CashAccount_Edt"_s;
inline const QString Verify = u"qeZEPLO_PLUS_CashAccount_Verify"_s;
inline const QString List = u"qeZEPLO_PLUS_CashAccount_List"_s;
inline const QString ChangedUser = u"qeZEPLO_PLUS_CashAccount_changed_userid"_s;
inline const QString IsNoSame = u"qeZEPLO_PLUS_CashAccount_is_no_same"_s;
} // namespace cashmethods
