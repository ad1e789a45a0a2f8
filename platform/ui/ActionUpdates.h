#pragma once

class TAction;

// Update handlers run when the application goes idle, the way the platform refreshes action
// states: one pass each time the event loop is about to wait, over the actions in use (see
// TAction::IsInUse). Errors of a handler go to the handler error display; the pass goes on.
// Nested event loops run inside a handler do not start a second pass.

// Runs one pass now.
void runActionUpdates();

namespace detail {
void registerAction(TAction* action);
void unregisterAction(TAction* action);
} // namespace detail
