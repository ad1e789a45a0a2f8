#pragma once

// Longest texts the service stores, in characters; the recordset fields are defined with them.
inline constexpr int MaxCodeLength = 64;  // account codes, account-set codes, operator names
inline constexpr int MaxNameLength = 200; // account and account-set names, parameter values
