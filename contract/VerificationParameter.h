#pragma once

#include <QString>
#include <cstdint>

// Whether verification of the settings is in force is one system parameter of the host, read
// through the business method "Get_Account_SysParam". The host and the module read it the same
// way: these names, the call's text and this rule are what both sides share; each makes the call
// itself.

inline constexpr std::int32_t VerificationParameterFundId = 0;
inline const QString VerificationParameterName = QStringLiteral("JCSZ_YHTCBKMSZSFFH");

// The value that switches verification off; also what a missing or unreadable parameter counts as.
inline constexpr int VerificationOff = 3;
// The value under which verifying and rejecting follow the rights and the pending edits; under any
// other value in force they are never allowed.
inline constexpr int VerificationByRules = 2;
inline const QString VerificationParameterDefault = QString::number(VerificationOff);

// The parameter text of the call, as the module's GetAccountSysParam writes it for these values.
inline const QString VerificationParameterText =
    QStringLiteral("<Param FundID=\"%1\" Param=\"%2\" Default=\"%3\" Desc=\"\"/>")
        .arg(QString::number(VerificationParameterFundId), VerificationParameterName,
             VerificationParameterDefault);

// The parameter's text as its value: the integer it holds, or VerificationOff when it is none.
inline int verificationParameterValue(const QString& text)
{
    bool isInteger = false;
    const int value = text.toInt(&isInteger);
    return isInteger ? value : VerificationOff;
}

inline bool verificationInForce(int parameterValue)
{
    return parameterValue != VerificationOff;
}
