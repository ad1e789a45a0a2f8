#include "main_window/NavigationImages.h"

#include "account_settings/TreeGlyphs.h"
#include "ui/TImageList.h"

void addNavigationImages(TImageList& images)
{
    TImageList glyphs(nullptr, {}, images.Width(), images.Height());
    addTreeGlyphs(glyphs);
    // The glyphs' folder, folder, plain document and highlighted document.
    for (const int glyph : {0, 0, 2, 1})
        images.Add(glyphs.Pixmap(glyph));
}
