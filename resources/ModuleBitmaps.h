#pragma once

#include <QPixmap>
#include <QString>

// The module's bitmap resources by name: "MAP_TOOLS", the dialogs' tool picture, 48 by 47 pixels
// on a transparent ground. A null pixmap for any other name.
QPixmap LoadModuleBitmap(const QString& name);

// The glyphs of the dialogs' OK and Cancel buttons: a strip of two 18 by 18 images, the normal one
// and the disabled one (grey, paler) beside it.
enum class DialogGlyph { Ok, Cancel };
QPixmap dialogGlyph(DialogGlyph glyph);
