#pragma once

// The two copies of an account set's settings that the frame shows side by side, in the order
// the frame loads and shows them.
enum class TAccountTable { Verified, Unverified };
inline constexpr TAccountTable AccountTables[] = {TAccountTable::Verified, TAccountTable::Unverified};

constexpr TAccountTable otherTable(TAccountTable table)
{
    return table == TAccountTable::Verified ? TAccountTable::Unverified : TAccountTable::Verified;
}
