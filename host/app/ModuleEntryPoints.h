#pragma once

#include <QString>
#include <cstdint>

class QWidget;

// The entry points of the module library as the host calls them: plain C functions exported by
// name. The host declares them itself; it never includes the module's headers.

// The creator's answer to a frame asking for its context: userData comes back as the creator
// handed it over; text arrives empty and receives one XML element whose root attributes FundID,
// iGrant and Verify name the account set, the operator's rights and whether verification is in
// force. False means no context now (the text is then left alone).
using TContextCallback = bool (*)(std::intptr_t userData, QString& text);

// SHOW_ZEPLO_PLUS_LIST: creates the settings frame inside `parent`, which owns it and which it
// fills. It loads nothing until it is refreshed.
using TShowListProc = QWidget* (*)(QWidget* parent, std::int32_t reserved, TContextCallback callback,
                                   std::intptr_t userData);

// SHOW_ZEPLO_PLUS: creates the module's main window, not yet shown; stores 0 at status when given.
using TShowMainWindowProc = QWidget* (*)(const char16_t* params, std::int32_t reserved, std::int32_t* status);

inline constexpr char ShowListEntryName[] = "SHOW_ZEPLO_PLUS_LIST";
inline constexpr char ShowMainWindowEntryName[] = "SHOW_ZEPLO_PLUS";
