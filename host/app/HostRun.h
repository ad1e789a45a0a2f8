#pragma once

struct HostOptions;

// One run of the host, needing a QApplication: opens (or creates) the database, logs the operator
// in, registers the business service as that operator, publishes the shared settings block with
// the grid colours of the settings file, loads the module library and runs its window, with its
// title inside it too when titleInWindow (HostWindow). Everything it set up is taken down again,
// in reverse order, before it returns the exit code (HostErrors.h).
int runHost(const HostOptions& options, bool titleInWindow);
