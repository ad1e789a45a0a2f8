#pragma once

// Sets the application's widget style: the style Qt chose for the platform (or the one the user
// asked for with -style), with scrollbar thumbs that stand out from their groove. Fusion draws
// the thumb in nearly the groove's colour, so in a long grid the thumb is hard to find. Call it
// once, after the QApplication is made.
void installApplicationStyle();
