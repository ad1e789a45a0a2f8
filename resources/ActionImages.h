#pragma once

class TImageList;

// The number of images of an action image list.
inline constexpr int ActionImageCount = 31;

// Fills the list with the action images at the list's size, replacing what it held: pictures at
// 0 delete, 1 verify, 2 cancel verification, 3 close, 8 edit, 15 new, 17 view and find,
// 20 refresh, 21 review of changes and 22 report preview, transparent images at the other
// indexes. Each picture is drawn as the largest square that fits, centred, from the theme's
// design nearest below that size.
void addActionImages(TImageList& images);
