/*
 * Runs qeMsgBox as a real modal box over an active window and checks what was shown, then checks
 * that IIF picks by its condition. The box blocks its caller, so a modal hook records its state
 * into a ShownBox and clicks the button; the assertions run after the call has returned.
 */
#include "Qewinutils.h"
#include "ui/ModalHook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// What the person in front of the screen would have seen.
struct ShownBox {
    QString objectName, caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool onScreen = false;
    QWidget* parent = nullptr;
    qsizetype buttons = 0;
};

TEST(qeMsgBox, ShowsTheBoxOverTheActiveWindowAndTheHookClosesIt)
{
    QWidget mainWindow;
    mainWindow.show();
    QApplication::setActiveWindow(&mainWindow);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));

    ShownBox shown;
    // Must be in place before the first qeMsgBox call, which returns only once the box is closed.
    // It serves both calls, so shown holds the latest box.
    ScopedModalHook hook([&](QDialog& window) {
        auto& box = dynamic_cast<QMessageBox&>(window);
        shown = {box.objectName(),
                 box.windowTitle(),
                 box.text(),
                 box.icon(),
                 box.windowHandle() && box.windowHandle()->isExposed(),
                 box.parentWidget(),
                 box.buttons().size()};
        // The click sets the result, so it has to come before the result is read.
        QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
        return box.result();
    });

    EXPECT_EQ(qeMsgBox(u"科目已被他人修改"_s, u"更新银行头寸表科目表"_s, 16), 1);
    EXPECT_EQ(shown.objectName, u"qeMsgBox"_s);
    EXPECT_EQ(shown.caption, u"更新银行头寸表科目表"_s);
    EXPECT_EQ(shown.text, u"科目已被他人修改"_s);
    EXPECT_EQ(shown.icon, QMessageBox::Critical);
    EXPECT_TRUE(shown.onScreen);
    EXPECT_EQ(shown.parent, &mainWindow);
    EXPECT_EQ(shown.buttons, 1);

    // The third argument chooses the icon: 16 gave Critical above, 48 gives Warning.
    EXPECT_EQ(qeMsgBox(u"获取参数失败"_s, u"获取参数"_s, 48), 1);
    EXPECT_EQ(shown.icon, QMessageBox::Warning);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(IIF, ChoosesByTheCondition)
{
    const Variant ids = Variant::array({u"1002"_s, 3});
    EXPECT_EQ(IIF(true, ids, Variant()), ids);
    EXPECT_TRUE(IIF(false, ids, Variant()).isNull());
}

} // namespace
