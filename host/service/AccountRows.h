#pragma once

#include <QSqlQuery>

class Database;

// What the account list of one set is made of: every account of the set in code order, each with
// its entries in the unverified and the verified copy (NULL where a copy has none). Runs inside
// the caller's transaction.
QSqlQuery queryAccountRows(Database& db, int fundId);

// The columns of queryAccountRows' rows.
enum AccountRowColumn {
    AccountCode,
    AccountName,
    AccountParent,
    AccountLevel,
    AccountLeaf,
    UnverifiedType,
    VerifiedType,
    UnverifiedModifier,
    VerifiedModifier,
    VerifiedVerifier,
};
