/*
 * Turns a stored parameter text into a verification mode, keeping the mapping apart from the
 * database read.
 */
#include "service/VerificationRule.h"

#include "contract/VerificationParameter.h"
#include "service/AccountSets.h"

VerificationRule verificationRuleFor(const std::optional<QString>& parameterValue)
{
    const int value = parameterValue ? verificationParameterValue(*parameterValue) : VerificationOff;
    // Tested first, so ReadOnly is left for values in force other than VerificationByRules.
    if (!verificationInForce(value))
        return VerificationRule::Off;
    return value == VerificationByRules ? VerificationRule::Full : VerificationRule::ReadOnly;
}

VerificationRule readVerificationRule(Database& db)
{
    return verificationRuleFor(systemParameter(db, VerificationParameterFundId, VerificationParameterName));
}
