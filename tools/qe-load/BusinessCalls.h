#pragma once

#include <QString>

// The business methods a desktop calls, their parameter texts as the module writes them, and the
// one value read from a short answer.
namespace loadcalls {

inline const QString List = QStringLiteral("qeZEPLO_PLUS_CashAccount_List");
inline const QString IsNoSame = QStringLiteral("qeZEPLO_PLUS_CashAccount_is_no_same");
inline const QString ChangedUser = QStringLiteral("qeZEPLO_PLUS_CashAccount_changed_userid");
inline const QString Add = QStringLiteral("qeZEPLO_PLUS_CashAccount_Add");
inline const QString Del = QStringLiteral("qeZEPLO_PLUS_CashAccount_Del");
inline const QString Edt = QStringLiteral("qeZEPLO_PLUS_CashAccount_Edt");
inline const QString Verify = QStringLiteral("qeZEPLO_PLUS_CashAccount_Verify");

QString fundParams(const QString& fundId);
QString listParams(const QString& fundId, bool verified);
QString changeParams(const QString& fundId, const QString& code, const QString& type);
QString verifyParams(const QString& fundId, bool verify);

// The field's value in the first row of a recordset text; empty when it has no row.
QString firstValue(const QString& recordsetText, const QString& field);

} // namespace loadcalls
