#pragma once

#include <QString>

// Who holds the pending edits of the account set and since when, as one line for the main
// window's pending-edit warning and the review of the pending changes: asked through the host's business
// method "qeHost_PendingEdit". Empty when nobody holds edits or the host cannot tell (no such method, a
// failed call): the warning itself does not depend on it, so a failure shows nothing.
QString pendingEditNote(const QString& fundId);
