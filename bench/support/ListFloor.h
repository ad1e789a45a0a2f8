#pragma once

#include <cstddef>

class Database;

// The floor of any list of a set: its chart rows (code, name, parent, level, leaf) selected into
// memory the fastest plain way the backend has, the whole-result fetch the service's list uses
// itself (on PostgreSQL in one round trip, in binary). Run by the tables' owner: an operator's role
// may read no table on PostgreSQL. Returns how many rows.
std::size_t selectChartRows(Database& db, int fundId);

// Counts the set's entries as changed, as a write by another program would, without changing
// them: the next list reads the entries again instead of taking them from the service's cache.
void markEntriesChanged(Database& db, int fundId);
