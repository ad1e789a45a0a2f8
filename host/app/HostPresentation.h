#pragma once

#include "contract/WorkStatus.h"

#include <QString>

// How the host words who is working where, for its window title and status bar.

// The operator's role on an account set from the rights: 制单 (may change), 复核 (may verify or
// reject), both joined by "、", or 只读 without either.
QString roleText(std::int32_t grant);

// "操作员 NAME（ROLE） - 账套 CODE_NAME - 数据库 WHERE"; without an account set the role is
// unknown and the set reads 未选账套.
QString hostWindowTitle(const QString& operatorName, const QString& databaseName, const WorkStatus& status);

// The three fields of the status bar.
struct HostStatusTexts {
    QString rows;        // the current tab's rows and accounts
    QString differences; // accounts that differ between the copies
    QString refreshed;   // the time of the latest load
};
HostStatusTexts hostStatusTexts(const WorkStatus& status);
