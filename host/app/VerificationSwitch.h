#pragma once

// Whether verification of the settings is in force: the system parameter JCSZ_YHTCBKMSZSFFH of
// account set 0, asked through "Get_Account_SysParam", is an integer other than 3. Missing, not
// an integer, or not readable (the host's error text is shown in a warning box captioned
// "获取参数") counts as 3: off.
bool readVerificationInForce();
