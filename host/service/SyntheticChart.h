#pragma once

#include <QString>

class Database;

// A synthetic account set for benchmarks and load tests: `count` accounts in a tree of five
// levels (top codes "1001", "1002" ..., ten children per account, two more digits per level),
// every 7th account with an available-position entry and every 5th other one shown only, both
// copies equal. Creates the set (code "SYN" + id) in its own transaction; raises ServiceError when
// the set exists or the count is not positive.
void generateSyntheticAccountSet(Database& db, int fundId, int count);
