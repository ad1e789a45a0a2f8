/*
 * These tests follow an exception from a handler to the message box the user sees, and check that
 * waiting events can be run on demand. boxAfter answers the box through a modal hook, so no test
 * waits for a click, and hands back a copy of its contents for comparison.
 */
#include "core/Exception.h"
#include "ui/ModalHook.h"
#include "ui/TApplication.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct ShownBox {
    QString objectName;
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Runs the handler through runHandler and returns the message box it led to, if any.
std::optional<ShownBox> boxAfter(const std::function<void()>& handler)
{
    std::optional<ShownBox> shown;
    // Any dialog counts as shown; one that is not a message box is recorded with empty text and no
    // icon. The returned value stands in for the user's answer.
    const ScopedModalHook hook([&](QDialog& window) {
        const auto* box = qobject_cast<QMessageBox*>(&window);
        shown = ShownBox{window.objectName(), box ? box->text() : QString(), window.windowTitle(),
                         box ? box->icon() : QMessageBox::NoIcon};
        return int(QMessageBox::Ok);
    });
    runHandler(handler);
    return shown;
}

TEST(TApplication, ExceptionsOfHandlersReachTheDefaultErrorDisplay)
{
    TApplication::instance(); // as the host does at start
    QGuiApplication::setApplicationDisplayName(u"资金头寸"_s);
    struct Case {
        const char* name;
        std::function<void()> handler;
        QString message;
    };
    // The thrown int carries no message of its own, so its expected text comes from
    // handlerErrorMessage instead of being written out here.
    const Case cases[] = {
        {"platform error", [] { throw Exception(u"科目代码不能为空"_s); }, u"科目代码不能为空"_s},
        {"standard error", [] { throw std::runtime_error("disk full"); }, u"disk full"_s},
        {"anything else", [] { throw 42; }, handlerErrorMessage(std::make_exception_ptr(42))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ShownBox> box = boxAfter(c.handler);
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->objectName, u"qeMsgBox"_s);
        EXPECT_EQ(box->text, c.message);
        EXPECT_EQ(box->icon, QMessageBox::Critical);
        EXPECT_EQ(box->caption, u"资金头寸"_s);
    }
}

TEST(TApplication, HandlerThatSucceedsShowsNothing)
{
    TApplication::instance();
    bool ran = false;
    EXPECT_FALSE(boxAfter([&] { ran = true; }).has_value());
    EXPECT_TRUE(ran);
}

TEST(TApplication, ProcessMessagesRunsWaitingEvents)
{
    bool delivered = false;
    // A zero timer fires only when events are processed, so delivered stays false until
    // ProcessMessages runs.
    QTimer::singleShot(0, qApp, [&] { delivered = true; });
    TApplication::instance().ProcessMessages();
    EXPECT_TRUE(delivered);
}

} // namespace
