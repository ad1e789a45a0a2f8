#pragma once

class TImageList;

// Fills an image list with the account tree's glyphs, in this order: 0 a folder (expanded), 1 a
// document with a light-blue fill (selected leaf), 2 a document outline (other leaves), 3 the
// folder again (collapsed). Drawn at the list's size.
void addTreeGlyphs(TImageList& images);
