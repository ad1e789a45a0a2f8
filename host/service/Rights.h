#pragma once

// Right bits of an operator on an account set.
namespace Rights {
inline constexpr int Change = 1; // change the switches
inline constexpr int Verify = 4; // verify the pending edits of another operator
inline constexpr int Reject = 8; // reject the pending edits of another operator
inline constexpr int All = Change | Verify | Reject;
} // namespace Rights
