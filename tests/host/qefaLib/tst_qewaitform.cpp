/*
 * Tests the wait form, which has to appear and change its text while the program is busy and
 * processes no events. The tests drive it through ShowWaitForm and CloseWaitForm and find the
 * window by its object name; at most one is expected at a time.
 */
#include "Qewaitform.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Gives null when no such window exists, which is how the tests see that closing has worked.
QWidget* findWaitForm()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == u"qeWaitForm"_s)
            return widget;
    }
    return nullptr;
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False lets the event pass on, so the label is still painted.
        return false;
    }
};

TEST(WaitForm, ShowsItsTextAtOnceWithoutTheEventLoop)
{
    ShowWaitForm(u"正在努力为您筛选数据，请稍候..."_s);
    // Turns null when the form is deleted, which shows after closing that it was destroyed and not
    // just hidden.
    const QPointer<QWidget> form = findWaitForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isModal());
    auto* label = form->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), u"正在努力为您筛选数据，请稍候..."_s);

    // A long loop processes no events: the new text must have been painted by the call itself.
    PaintCounter counter;
    // Installed after the first call, so only paints from the second one count.
    label->installEventFilter(&counter);
    ShowWaitForm(u"筛选数据成功"_s);
    EXPECT_EQ(findWaitForm(), form.data());
    EXPECT_EQ(label->text(), u"筛选数据成功"_s);
    EXPECT_GE(counter.paints, 1);

    CloseWaitForm();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(findWaitForm(), nullptr);
    CloseWaitForm(); // nothing shown: nothing happens
}

TEST(WaitForm, ShowsAgainAfterClosing)
{
    ShowWaitForm(u"第一次"_s);
    CloseWaitForm();
    ShowWaitForm(u"第二次"_s);
    QWidget* form = findWaitForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->findChild<QLabel*>()->text(), u"第二次"_s);
    CloseWaitForm();
}

} // namespace
