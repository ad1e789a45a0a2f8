#pragma once

#include <QLoggingCategory>

// Failures the host's common services fall back from; the caller only sees the fallback.
Q_DECLARE_LOGGING_CATEGORY(lcHostCommon)
