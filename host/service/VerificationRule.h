#pragma once

#include <QString>
#include <optional>

class Database;

// How verification works, from the system parameter JCSZ_YHTCBKMSZSFFH of account set 0, read by
// the rule the module applies (contract/VerificationParameter.h).
enum class VerificationRule {
    Full,     // "2": edits go to the unverified copy; another operator verifies or rejects them
    Off,      // "3", missing or not an integer: the verified copy is edited directly and the
              // unverified copy re-synchronised from it (Verify with "0"); nothing is verified
    ReadOnly, // any other integer: the verified copy is read-only; verify and reject are refused
};

VerificationRule verificationRuleFor(const std::optional<QString>& parameterValue);
VerificationRule readVerificationRule(Database& db);
