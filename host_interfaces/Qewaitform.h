#pragma once

#include <QString>

// The host's wait window: a small modeless window (objectName "qeWaitForm") showing one line of
// text while the UI thread works. The text is painted before the call returns, so it shows even
// inside a loop that processes no events. Showing the window waits, for a second at most, until
// the window system has put it on screen, running the events other than input meanwhile.
// UI thread only.

// Shows the window with the text or, when it is shown, changes its text.
void ShowWaitForm(const QString& text);
// Closes the window; nothing happens when none is shown.
void CloseWaitForm();
