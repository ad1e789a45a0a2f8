#include "service/VerificationRule.h"

#include "core/TextUtils.h"
#include "service/AccountSets.h"

VerificationRule verificationRuleFor(const std::optional<QString>& parameterValue)
{
    const std::optional<std::int32_t> value = parameterValue ? parseInt32(*parameterValue) : std::nullopt;
    if (!value || *value == 3)
        return VerificationRule::Off;
    return *value == 2 ? VerificationRule::Full : VerificationRule::ReadOnly;
}

VerificationRule readVerificationRule(Database& db)
{
    return verificationRuleFor(systemParameter(db, 0, VerificationParameter));
}
