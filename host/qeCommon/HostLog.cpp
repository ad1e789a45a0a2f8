/*
 * Defines the logging category the common services write to.
 */
#include "qeCommon/HostLog.h"

Q_LOGGING_CATEGORY(lcHostCommon, "qe.host.common")
