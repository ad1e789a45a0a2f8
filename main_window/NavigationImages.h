#pragma once

class TImageList;

// Fills the navigation tree's image list: 1 a group node, 2 a frame node, 3 a selected frame
// node (0 is not used). Drawn at the list's size, with the account tree's glyphs.
void addNavigationImages(TImageList& images);
