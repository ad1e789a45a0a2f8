#pragma once

#include "core/Variant.h"
#include "service/AuditLog.h"

class ChartCache;
class Database;
class EntriesCache;
class ParamText;

// What a business method gets: the connection, the logged-in operator (never a value from the
// parameter text), the parsed parameters, and where the result and the audit row go.
// Handlers raise ServiceError (or another platform Exception) to refuse; the service turns that
// into a negative result after the handler's transaction has rolled back.
struct MethodCall {
    Database& db;
    int operatorId;
    const ParamText& params;
    Variant& result;
    // Filled by audited handlers as soon as they know the account set and the account, so that
    // a refusal is recorded with them; the handler writes the accepted row itself, inside its
    // transaction.
    AuditEntry& audit;
    // The service's copies of the chart and the entries listed last (ChartCache.h, EntriesCache.h).
    ChartCache& charts;
    EntriesCache& entries;
};

using MethodHandler = void (*)(MethodCall& call);

// Handlers of the methods the module calls.
void listCashAccounts(MethodCall& call); // qeZEPLO_PLUS_CashAccount_List
void compareCopies(MethodCall& call);    // qeZEPLO_PLUS_CashAccount_is_no_same
void pendingEditor(MethodCall& call);    // qeZEPLO_PLUS_CashAccount_changed_userid
void addCashEntry(MethodCall& call);     // qeZEPLO_PLUS_CashAccount_Add
void deleteCashEntry(MethodCall& call);  // qeZEPLO_PLUS_CashAccount_Del
void changeCashEntry(MethodCall& call);  // qeZEPLO_PLUS_CashAccount_Edt
void verifyOrReject(MethodCall& call);   // qeZEPLO_PLUS_CashAccount_Verify
void accountSysParam(MethodCall& call);  // Get_Account_SysParam
// Host-internal methods (qefaLib/BusinessService.h).
void bookList(MethodCall& call);     // qeHost_BookList
void dictionary(MethodCall& call);   // qeHost_Dictionary
void databaseDate(MethodCall& call); // qeHost_DatabaseDate
void pendingEdit(MethodCall& call);  // qeHost_PendingEdit
