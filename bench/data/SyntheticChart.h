#pragma once

#include "data/Recordset.h"

#include <QString>
#include <cstddef>
#include <vector>

// A synthetic chart of accounts shaped like the ones the account screen shows: codes of 4 to 12
// digits (4 at the top, 2 more per level) in a tree of 5 levels where every account above the
// last level has 10 children, Chinese names, the parent's code, level, leaf flag, account set
// and the two switches. Accounts come in code order, as the host delivers them.
namespace SyntheticChart {

struct Account {
    QString code;
    QString name;
    QString parent; // empty at the top
    int level = 0;
    int leaf = 1;
    int fundId = 0;
    int xz = 0;
    int xs = 0;
};

std::vector<Account> accounts(std::size_t count, int fundId = 3);

// The host's columns: VC_CODE, VC_Name, vc_parent, L_Level, L_Leaf, l_fundid, XZ, XS.
void appendHostFields(Recordset& target);
// The four Boolean columns the screen adds: B_Expand, B_Visible, XZTMP, XSTMP.
void appendScreenFields(Recordset& target);

// An open recordset of the host's columns holding the accounts.
RecordsetPtr hostRecordset(const std::vector<Account>& accounts);
// An open recordset of the host's and the screen's columns as a first load leaves it: levels 0
// and 1 visible and expanded, level 2 visible, deeper levels hidden; XZTMP and XSTMP from XZ, XS.
RecordsetPtr screenRecordset(const std::vector<Account>& accounts);

} // namespace SyntheticChart
