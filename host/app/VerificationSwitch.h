#pragma once

// Whether verification of the settings is in force, by the rule the module applies
// (contract/VerificationParameter.h): the parameter is asked through "Get_Account_SysParam"; when
// the call fails (the host's error text, if any, is shown in a warning box captioned "获取参数")
// or returns no record, it counts as its default, 3: off.
bool readVerificationInForce();
