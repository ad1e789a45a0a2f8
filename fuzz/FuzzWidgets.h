#pragma once

// For targets that drive widgets (on the offscreen platform): the application with the style the
// host gives its widgets, and a modal hook under which any modal window (an error box of a handler,
// a dialog) is a finding, since a run would otherwise wait for a person. Call it from
// LLVMFuzzerInitialize.
void startWidgetApplication(int* argc, char*** argv);

// Runs the events posted so far and those they post in turn, and the actions' idle updates.
void settleEvents();
