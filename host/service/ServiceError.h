#pragma once

#include "core/Exception.h"

// A business call that is refused or fails: the message is the Chinese text the caller shows to
// the operator. Raised inside the service only; call() turns it into a negative result.
class ServiceError : public Exception {
public:
    using Exception::Exception;
};
