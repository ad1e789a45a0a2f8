// The main window and its dialogs as a person sees them on the demo data, rendered offscreen
// into the test's temporary folder (kept when the test fails) and checked to be whole and drawn.
#include "DemoMainWindow.h"
#include "account_settings/ReportPreviewDialog.h"
#include "account_settings/ReviewChangesDialog.h"
#include "data/TADODataSet.h"
#include "tests/support/Screenshots.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"
#include "ui/TPageControl.h"
#include "ui/TToolBar.h"

#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace mainwindowtest;

namespace {

class DemoScreens : public DemoWindow {
protected:
    Screenshots screenshots;
};

// Renders the window on the demo data to main_window_demo.png (and, with the other tab,
// main_window_demo_unverified.png).
TEST_F(DemoScreens, TheWindowOnTheDemoDataShowsToolbarSelectorTabsAndLegend)
{
    create();
    show();
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(window->cbztbh->SelectedID(), u"101"_s);
    EXPECT_GT(frame()->FDataSet_yfh->RecordCount(), 10);
    EXPECT_GT(frame()->FDataSet_wfh->RecordCount(), 10);
    for (const auto& [page, file] :
         {std::pair{0, u"main_window_demo.png"_s}, std::pair{1, u"main_window_demo_unverified.png"_s}}) {
        frame()->pagecontrol1->SetActivePageIndex(page);
        QCoreApplication::processEvents();
        const QImage shot = window->grab().toImage();
        screenshots.save(shot, file);
        const TAccountTable shown = frame()->ActiveTable();
        expectDrawn(shot, *window,
                    {window->ToolBar1, window->cbztbh, frame()->pagecontrol1->tabBar(),
                     frame()->ItemsFrame(shown)->DBGridEh1->viewport(), window->tbHint, window->Label5});
        QSet<QRgb> colours;
        for (int y = 0; y < shot.height(); y += 2) {
            for (int x = 0; x < shot.width(); x += 2)
                colours.insert(shot.pixel(x, y));
        }
        EXPECT_GT(colours.size(), 20) << "a blank picture";
    }
    for (QWidget* part : std::initializer_list<QWidget*>{window->ToolBar1, window->cbztbh, window->tbHint,
                                                         window->Label5, frame()->pagecontrol1})
        EXPECT_TRUE(part->isVisible()) << part->objectName().toStdString();
}

// Renders the checker's review of the demo's three pending edits to review_changes_demo.png: the
// count in the caption, and the three lines drawn in the list.
TEST_F(DemoScreens, TheReviewOfTheDemosPendingEditsShowsItsThreeLines)
{
    logIn(u"checker"_s);
    create();
    show();
    ASSERT_NE(frame(), nullptr);
    const auto look = [this](TFrmReviewChanges& dialog) {
        EXPECT_EQ(dialog.Caption(), u"查看变更（3 项）"_s);
        const QTableWidget& list = *dialog.lvChanges;
        QStringList lines;
        for (int row = 0; row < list.rowCount(); ++row)
            lines << list.item(row, 0)->text() + u' ' + list.item(row, 2)->text();
        EXPECT_EQ(lines, (QStringList{u"10020102 修改"_s, u"102101 修改"_s, u"10310103 修改"_s}));

        const QImage shot = dialog.grab().toImage();
        screenshots.save(shot, u"review_changes_demo.png"_s);
        expectDrawn(shot, dialog, {dialog.LabelDesc, dialog.lvChanges, dialog.btnExport, dialog.BBtnCancel});
        // Each line is on screen and has text drawn in it.
        for (int row = 0; row < list.rowCount(); ++row) {
            const QRect line(
                list.viewport()->mapTo(&dialog, list.visualRect(list.model()->index(row, 0)).topLeft()),
                QSize(list.viewport()->width(), list.rowHeight(row)));
            EXPECT_TRUE(shot.rect().contains(line)) << row;
            int dark = 0;
            const QRect inside = line & shot.rect();
            for (int y = inside.top(); y <= inside.bottom(); ++y) {
                for (int x = inside.left(); x <= inside.right(); ++x)
                    dark += qGray(shot.pixel(x, y)) < 96 ? 1 : 0;
            }
            EXPECT_GT(dark, 50) << "no text on line " << row;
        }
    };
    withDialog<TFrmReviewChanges>([this] { QTest::mouseClick(window->btnReview, Qt::LeftButton); }, look);
}

// Renders the preview of the report on the demo's verified copy to report_preview_demo.png.
TEST_F(DemoScreens, TheReportPreviewOnTheDemoData)
{
    create();
    show();
    ASSERT_NE(frame(), nullptr);
    const auto look = [this](TFrmReportPreview& dialog) {
        EXPECT_GT(dialog.Preview().counted().taken, 0);
        EXPECT_GT(dialog.Preview().shown().taken, dialog.Preview().counted().taken);
        const QImage shot = dialog.grab().toImage();
        screenshots.save(shot, u"report_preview_demo.png"_s);
        expectDrawn(shot, dialog,
                    {dialog.rbVerified, dialog.rbUnverified, dialog.memReport, dialog.BBtnCancel});
    };
    withDialog<TFrmReportPreview>([this] { QTest::mouseClick(window->btnPreview, Qt::LeftButton); }, look);
}

} // namespace
