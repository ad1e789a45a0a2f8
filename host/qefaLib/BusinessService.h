#pragma once

#include "core/Variant.h"

#include <QString>

// The server side of the business methods, registered by the host process at start-up.
// BussinessMethod hands every call to the registered service.
//
// Host-internal methods, besides those the module calls (parameter texts are one <Param/> element):
// - "qeHost_BookList" <Param BookType="基金账套"/>: the account sets the logged-in operator may
//   see, ordered by code; fields L_FUNDID (integer), VC_CODE, VC_NAME (text), L_GRANT (integer
//   right bits: 1 change, 4 verify, 8 reject).
// - "qeHost_Dictionary" <Param Name="用户列表"/>: a host dictionary ("用户列表", "基金账套",
//   "用户账套", "管理账套"); fields VC_KEY, VC_TEXT (text) in display order. An unknown name fails.
// - "qeHost_DatabaseDate" <Param/>: one row, field D_NOW (DBTimeStamp), the database server's clock.
// - "qeHost_PendingEdit" <Param FundID="101"/>: who holds pending edits of the account set's
//   unverified copy and since when: one row, fields L_OPERATOR (integer), VC_OPERATOR (text, the
//   name) and D_SINCE (DBTimeStamp, when the operator's first edit took the set); no row while
//   nobody holds edits. Refused for an operator who may not see the set.
class IBusinessService {
public:
    virtual ~IBusinessService() = default;
    // The contract of BussinessMethod: below 0 is a failure with errorText set; 0 or more is
    // success, result holding the recordset text (a Variant text) for methods that return data.
    // Implementations report every failure through the result, never by throwing.
    virtual int call(const QString& method, const QString& paramXml, Variant& result, QString& errorText) = 0;
};

// Registers the service that BussinessMethod calls; not owned, it must outlive its registration.
// nullptr unregisters.
void registerBusinessService(IBusinessService* service);
// The logged-in operator that CurrentUserID reports; set by the host at login.
void setCurrentUserID(int operatorId);
