#pragma once

#include <QString>

// The meaning of an operating-system error number (errno) in Chinese, so that a Chinese message
// never carries the system's English reason. Numbers without a wording of their own read
// "系统错误 N".
QString systemErrorText(int errorNumber);
