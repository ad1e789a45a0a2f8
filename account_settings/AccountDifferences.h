#pragma once

class Recordset;

// How many accounts differ between the two copies of an account set: accounts in one copy only,
// and accounts whose working switches (XZTMP, XSTMP) are set otherwise in the other. Both
// recordsets are read whole, in one pass each; their cursors stay where they are.
int countDifferingAccounts(const Recordset& verified, const Recordset& unverified);
