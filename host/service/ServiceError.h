#pragma once

#include "core/Exception.h"

// A business call that is refused or fails: the message is the Chinese text the caller shows to
// the operator. Raised inside the service only; call() turns it into a negative result.
class ServiceError : public Exception {
public:
    using Exception::Exception;
};

// The parameter text of a call cannot be read, or lacks or misstates an argument.
class ParameterError : public ServiceError {
public:
    using ServiceError::ServiceError;
};

// A refusal whose audit row has been written already, by the server's rules (PostgreSQL).
class RecordedRefusal : public ServiceError {
public:
    using ServiceError::ServiceError;
};
