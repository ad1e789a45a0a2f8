/*
 * Checks how modal windows are answered without a user. execModal shows the window and, if a
 * ScopedModalHook is installed, calls it and takes its return value as the result; otherwise the
 * window runs its own event loop. Hooks nest by scope, and the innermost one answers.
 * showMessageBox takes the same path, so its boxes can be inspected and clicked from a hook.
 */
#include "ui/ModalHook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// What a hook saw of the window while it was up.
struct Sighting {
    bool visible = false;
    bool exposed = false;
    bool modal = false;
};

Sighting look(QDialog& window)
{
    // windowHandle is null until the native window has been created, hence the test before
    // isExposed.
    return {window.isVisible(), window.windowHandle() && window.windowHandle()->isExposed(),
            window.isModal()};
}

TEST(ModalHook, HookAnswersAWindowThatIsOnScreenAndThenClosed)
{
    QDialog window;
    Sighting seen;
    {
        ScopedModalHook hook([&](QDialog& shown) {
            // Copied during the call, because the window is already closed again when the
            // expectations run.
            seen = look(shown);
            return 7;
        });
        EXPECT_EQ(execModal(window), 7);
    }
    EXPECT_TRUE(seen.visible);
    EXPECT_TRUE(seen.exposed);
    EXPECT_TRUE(seen.modal);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), 7);
    // execModal makes the window modal only for the call and then restores its modality.
    EXPECT_EQ(window.windowModality(), Qt::NonModal);
}

TEST(ModalHook, ScopedHooksNestAndRestore)
{
    QDialog window;
    ScopedModalHook outer([](QDialog&) { return 1; });
    {
        ScopedModalHook inner([](QDialog&) { return 2; });
        EXPECT_EQ(execModal(window), 2);
    }
    // The inner hook went with its block, so the outer one answers again, and the same window can
    // be run twice.
    EXPECT_EQ(execModal(window), 1);
}

TEST(ModalHook, WindowIsClosedWhenTheHookThrows)
{
    QDialog window;
    // The return type is spelled out because a lambda that only throws would be deduced to return
    // void.
    ScopedModalHook hook([](QDialog&) -> int { throw std::runtime_error("hook failed"); });
    EXPECT_THROW(execModal(window), std::runtime_error);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.windowModality(), Qt::NonModal);
}

TEST(ModalHook, WithoutHookTheWindowRunsItsOwnModalLoop)
{
    QDialog window;
    bool wasRunningModal = false;
    // The timer can fire only once the modal loop is processing events. Its done call is also what
    // ends that loop; without it execModal would not return.
    QTimer::singleShot(0, &window, [&] {
        wasRunningModal = QApplication::activeModalWidget() == &window;
        window.done(5);
    });
    EXPECT_EQ(execModal(window), 5);
    EXPECT_TRUE(wasRunningModal);
}

struct IconCase {
    const char* name;
    int flags;
    QMessageBox::Icon icon;
};

class MessageBoxIcon : public testing::TestWithParam<IconCase> {};

TEST_P(MessageBoxIcon, BoxShowsCaptionTextOneOkButtonAndTheIconOfTheFlags)
{
    const IconCase& c = GetParam();
    // Filled inside the hook and compared after the call, when the box itself may be gone.
    QString objectName, caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*> buttons;
    ScopedModalHook hook([&](QDialog& shown) {
        // A cast to a reference throws if the window is of another class, which fails the test.
        auto& box = dynamic_cast<QMessageBox&>(shown);
        objectName = box.objectName();
        caption = box.windowTitle();
        text = box.text();
        icon = box.icon();
        buttons = box.buttons();
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
        return box.result();
    });
    EXPECT_EQ(showMessageBox(nullptr, u"<Param FundID=\"1\"/> 失败"_s, u"获取参数"_s, c.flags), 1);
    EXPECT_EQ(objectName, u"qeMsgBox"_s);
    EXPECT_EQ(caption, u"获取参数"_s);
    EXPECT_EQ(text, u"<Param FundID=\"1\"/> 失败"_s);
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(buttons.size(), 1);
}

// The last case passes 17: the extra bit must not change the icon that 16 alone selects.
INSTANTIATE_TEST_SUITE_P(Flags, MessageBoxIcon,
                         testing::Values(IconCase{"none", 0, QMessageBox::NoIcon},
                                         IconCase{"stop", 16, QMessageBox::Critical},
                                         IconCase{"question", 32, QMessageBox::Question},
                                         IconCase{"warning", 48, QMessageBox::Warning},
                                         IconCase{"information", 64, QMessageBox::Information},
                                         IconCase{"stop with button bits", 16 | 1, QMessageBox::Critical}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // Test names may hold only letters, digits and underscores, so "stop
                             // with button bits" becomes stop_with_button_bits.
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(MessageBox, EscapeClosesTheBoxWithTheOkResult)
{
    ScopedModalHook hook([](QDialog& shown) {
        // The OK button is the only one in the box, so Esc counts as pressing it.
        QTest::keyClick(&shown, Qt::Key_Escape);
        return shown.result();
    });
    EXPECT_EQ(showMessageBox(nullptr, u"文本"_s, u"标题"_s, MsgBoxFlags::IconWarning), 1);
}

} // namespace
