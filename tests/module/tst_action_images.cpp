/*
 * Checks that addActionImages fills an image list with ActionImageCount entries, of which exactly
 * those in PicturedIndexes show something, and that no two pictures of one size are equal. The
 * second test builds a TBaseListFrame and looks up the image index of each action in the frame's
 * own list. Both rely on hasPicture to tell a drawn entry from an empty one.
 */
#include "list_frame/Base_ListFrame.h"
#include "resources/ActionImages.h"
#include "ui/TAction.h"
#include "ui/TActionList.h"
#include "ui/TImageList.h"
#include "ui/TMenuItem.h"

#include <QImage>
#include <gtest/gtest.h>
#include <set>

using namespace Qt::StringLiterals;

namespace {

const std::set<int> PicturedIndexes{0, 1, 2, 3, 8, 15, 17, 20, 21, 22};

// One pixel that is not fully transparent is enough. A null pixmap has no rows to scan and so
// counts as empty.
bool hasPicture(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
        }
    }
    return false;
}

TEST(ActionImages, ThePicturedIndexesShowPicturesAtMenuAndToolbarSize)
{
    for (const QSize size : {QSize(16, 16), QSize(36, 34)}) {
        TImageList images(nullptr, u"ImageList"_s, size.width(), size.height());
        // Puts an entry in first: if addActionImages appended to the list, the count would be
        // ActionImageCount + 1.
        images.AddDrawn([](QPainter&, const QRect&) {});
        addActionImages(images);
        ASSERT_EQ(images.Count(), ActionImageCount) << "what the list held is replaced";
        std::vector<QImage> pictures;
        for (int index = 0; index < images.Count(); ++index) {
            const QPixmap image = images.Pixmap(index);
            EXPECT_EQ(image.size(), size);
            EXPECT_EQ(hasPicture(image), PicturedIndexes.contains(index)) << size.width() << " " << index;
            if (PicturedIndexes.contains(index))
                pictures.push_back(image.toImage());
        }
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            for (std::size_t j = i + 1; j < pictures.size(); ++j)
                EXPECT_NE(pictures[i], pictures[j])
                    << "pictures " << i << " and " << j << " at " << size.width();
        }
    }
}

TEST(ActionImages, EveryActionOfTheFrameAndItsMenuItemShowsItsPicture)
{
    TBaseListFrame frame(nullptr, u"ListFrame"_s);
    ASSERT_EQ(frame.ImageList->Count(), ActionImageCount);
    EXPECT_EQ(frame.ImageList->Width(), 36);
    EXPECT_EQ(frame.ImageList->Height(), 34);
    for (const TAction* action : frame.ActionList1->Actions())
        EXPECT_TRUE(hasPicture(frame.ImageList->Pixmap(action->ImageIndex())))
            << action->objectName().toStdString();
    EXPECT_FALSE(frame.NacDel->QtAction()->icon().isNull());
}

} // namespace
