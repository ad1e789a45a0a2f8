/*
 * Exercises the form layer on top of Qt: component lookup, ownership, fonts, stacking, tab order,
 * modal dialogs, posted messages, the screen cursor, the clipboard, image lists and labels. The
 * dialog tests install a hook before ShowModal; it receives the window while it is up, acts on it
 * as a user would, and its return value becomes the result. The message test posts first and then
 * delivers the queue by hand, so order can be checked without waiting. Cursor and clipboard are
 * shared by the application rather than owned by a form.
 */
#include "UiTestSupport.h"
#include "core/Exception.h"
#include "ui/ModalHook.h"
#include "ui/TAction.h"
#include "ui/TActionList.h"
#include "ui/TButton.h"
#include "ui/TClipboard.h"
#include "ui/TComponent.h"
#include "ui/TForm.h"
#include "ui/TFrame.h"
#include "ui/TImageList.h"
#include "ui/TLabel.h"
#include "ui/TPanel.h"
#include "ui/TScreen.h"
#include "ui/WindowMessages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(Components, AreFoundByNameBelowTheirOwnerButNotInsideFramesItContains)
{
    TForm form(nullptr, u"FrmZEPLO_PLUS"_s);
    auto* panel = new TPanel(&form, u"Panel2"_s);
    auto* label = new TLabel(panel, u"lblDesc"_s);
    auto* frame = new TFrame(&form, u"ListFrame"_s);
    auto* frameList = new TActionList(frame, u"ActionList1"_s);
    auto* frameAction = new TAction(frameList, u"acRefresh"_s);

    // The search ignores case and passes through the panel to reach the label.
    EXPECT_EQ(findComponent(&form, u"LBLDESC"), label);
    EXPECT_EQ(findComponent<TFrame>(&form, u"ListFrame"), frame);
    // A frame is a border for the search: the form finds the frame itself but not the action
    // inside it, while a search started at the frame goes through its action list and finds it.
    // Two frames can therefore use the same component names.
    EXPECT_EQ(findComponent(&form, u"acRefresh"), nullptr);
    EXPECT_EQ(findComponent<TAction>(frame, u"acRefresh"), frameAction);
    EXPECT_EQ(findComponent(&form, u""), nullptr);
    EXPECT_EQ(ownedComponents<TAction>(frame), QList<TAction*>{frameAction});
    EXPECT_TRUE(ownedComponents<TAction>(&form).isEmpty());
}

TEST(Forms, TakeTheFontOfTheirLayoutInPixels)
{
    struct Case {
        int height;
        int pixels;
    };
    // The sign of the height is dropped: -13 gives 13 pixels and 12 gives 12.
    for (const Case test : {Case{-13, 13}, Case{12, 12}}) {
        TFrame frame(nullptr, u"frame"_s);
        frame.SetLayoutFont(u"宋体"_s, test.height);
        EXPECT_EQ(frame.font().pixelSize(), test.pixels) << test.height;
        EXPECT_EQ(frame.font().families().value(0), u"宋体"_s);
        auto* child = new TLabel(&frame, u"Label1"_s);
        EXPECT_EQ(child->font().pixelSize(), test.pixels) << "children take the font along";
    }
}

// A frame that brings itself forward as the list frame does: the override runs for BringToFront.
class FrameThatTakesFocus : public TFrame {
public:
    using TFrame::TFrame;
    // Counts the calls with true only, so SendToBack has to leave it at 1.
    int raised = 0;
    void SetZOrder(bool topMost) override
    {
        TFrame::SetZOrder(topMost);
        if (topMost)
            ++raised;
    }
};

TEST(Frames, SetZOrderIsTheOverridableRaise)
{
    TPanel parent(nullptr, u"parent"_s);
    auto* frame = new FrameThatTakesFocus(&parent, u"frame"_s);
    auto* other = new TFrame(&parent, u"other"_s);
    frame->BringToFront();
    EXPECT_EQ(frame->raised, 1);
    // Qt keeps sibling widgets in stacking order with the topmost last, so raising the first of
    // the two puts it right behind the other in the list.
    EXPECT_EQ(parent.children().indexOf(frame), parent.children().indexOf(other) + 1);
    frame->SendToBack();
    EXPECT_EQ(frame->raised, 1);
}

TEST(Forms, TabOrderFollowsTheNumbersGivenAndSkipsGraphicControls)
{
    TForm form(nullptr, u"form"_s);
    auto* first = new TButton(&form, u"first"_s);
    new TLabel(&form, u"label"_s);
    auto* second = new TButton(&form, u"second"_s);
    auto* third = new TButton(&form, u"third"_s);

    // Giving a number moves the button and renumbers the rest. The order first, second, third
    // becomes third, first, second; then 99, beyond the end, puts first last, which gives third,
    // second, first. The label takes no number.
    third->SetTabOrder(0);
    first->SetTabOrder(99);

    EXPECT_EQ(third->TabOrder(), 0);
    EXPECT_EQ(second->TabOrder(), 1);
    EXPECT_EQ(first->TabOrder(), 2);
    form.show();
    // The Tab key can move the focus only while the form is the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    third->setFocus();
    QStringList visited;
    // Starting at third, two steps visit the others and the last one wraps round to the start.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(visited, (QStringList{u"second"_s, u"first"_s, u"third"_s}));
}

// A dialog with the base dialog's two buttons.
struct Dialog {
    // The members are built in this order because each one is the parent of those below it: the
    // form of the foot, the foot of the buttons.
    TForm form{nullptr, u"BaseDialogForm"_s};
    TPanel* foot = new TPanel(&form, u"PanelFoot"_s);
    TBitBtn* ok = new TBitBtn(foot, u"BBtnOK"_s);
    TBitBtn* cancel = new TBitBtn(foot, u"BBtnCancel"_s);

    Dialog()
    {
        form.SetBorderStyle(bsDialog);
        form.SetClientSize(429, 322);
        foot->SetAlign(alBottom);
        foot->SetHeight(41);
        ok->SetBounds(222, 8, 85, 25);
        ok->SetCaption(u"确定"_s);
        ok->SetModalResult(mrOk);
        cancel->SetBounds(326, 8, 85, 25);
        cancel->SetCaption(u"取消"_s);
        // This makes Esc click the button; the modal result below is what the click then gives to
        // the form.
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
    }
};

TEST(Forms, AButtonsModalResultEndsShowModalOnceItsHandlerHasReturned)
{
    struct Case {
        const char* title;
        bool handlerTakesItBack;
        int result; // -1: the form was still shown when the hook answered
    };
    for (const Case& test : {Case{"OK closes", false, mrOk}, Case{"taken back", true, -1}}) {
        Dialog dialog;
        // The form has its result before the handler runs but closes only after it returns, so a
        // handler can still cancel the closing by setting mrNone, for example when the input is
        // not acceptable.
        dialog.ok->OnClick = [&](QObject*) {
            EXPECT_EQ(dialog.form.ModalResult(), mrOk); // given before the handler runs
            if (test.handlerTakesItBack)
                dialog.form.SetModalResult(mrNone);
        };
        ScopedModalHook hook([&](QDialog& shown) {
            QTest::mouseClick(dialog.ok, Qt::LeftButton);
            // Gives a closing that is still queued the chance to happen before the window is
            // looked at.
            QCoreApplication::processEvents();
            return shown.isVisible() ? -1 : shown.result();
        });
        // In the second case the -1 comes from the hook and passes through ShowModal unchanged.
        EXPECT_EQ(dialog.form.ShowModal(), test.result) << test.title;
    }
}

TEST(Forms, EscClicksTheCancelButtonAndOtherwiseLeavesTheWindowOpen)
{
    Dialog dialog;
    ScopedModalHook hook([&](QDialog& shown) {
        QTest::keyClick(&shown, Qt::Key_Escape);
        QCoreApplication::processEvents();
        // Read from the dialog rather than made up here, so it is mrCancel only if the key really
        // reached the button.
        return shown.result();
    });
    EXPECT_EQ(dialog.form.ShowModal(), mrCancel);

    // This form has no cancel button. A plain QDialog would close on Esc, which a main window must
    // not do.
    TForm mainWindow(nullptr, u"FrmZEPLO_PLUS"_s);
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    QTest::keyClick(&mainWindow, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST(Forms, AFormOwnedByANonWidgetGoesWithIt)
{
    auto owner = std::make_unique<QObject>();
    // Qt accepts only widgets as parents of a widget, so the form cannot be an ordinary child of
    // this owner and has to be destroyed along with it in another way. QPointer turns null when
    // that happens.
    QPointer<TForm> form = new TForm(owner.get(), u"FrmZEPLO_PLUS"_s);
    EXPECT_EQ(form->Owner(), owner.get());
    owner.reset();
    EXPECT_TRUE(form.isNull());
}

TEST(WindowMessages, ReachTheHandlerOfTheirNumberAfterTheEventsAlreadyQueued)
{
    TForm form(nullptr, u"FrmZEPLO_PLUS"_s);
    QStringList seen;
    form.SetMessageHandler(
        0x463, [&](const TMessage& m) { seen.append(u"0x463 %1 %2"_s.arg(m.WParam).arg(m.LParam)); });
    // Notes the message before throwing, so the failing one still appears in the list. Only an
    // LParam of 1 throws; 101 passes.
    form.SetMessageHandler(0x63A, [&](const TMessage& m) {
        seen.append(u"0x63A %1 %2"_s.arg(m.WParam).arg(m.LParam));
        if (m.LParam == 1)
            throw Exception(u"handler failed"_s);
    });
    // An ordinary queued call to the same form, posted first, shows that messages line up behind
    // events already waiting.
    QMetaObject::invokeMethod(
        &form, [&] { seen.append(u"queued before"_s); }, Qt::QueuedConnection);
    PostMessage(&form, 0x63A, 9999, 101);
    PostMessage(&form, 0x500, 1, 2); // no handler: ignored
    PostMessage(&form, 0x463, 0, 0);
    PostMessage(&form, 0x63A, 9999, 1);
    EXPECT_TRUE(seen.isEmpty()) << "posting returns at once";

    // Must exist before delivery: the exception thrown by the handler is collected here as a
    // message instead of ending the test.
    const CollectedHandlerErrors errors;
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(seen,
              QStringList({u"queued before"_s, u"0x63A 9999 101"_s, u"0x463 0 0"_s, u"0x63A 9999 1"_s}));
    EXPECT_EQ(errors.messages(), QStringList{u"handler failed"_s});

    seen.clear();
    // An empty handler removes the one set before, so the message is ignored like an unknown
    // number.
    form.SetMessageHandler(0x463, {});
    PostMessage(&form, 0x463, 0, 0);
    auto* gone = new TForm(nullptr, u"gone"_s);
    gone->SetMessageHandler(0x463, [&](const TMessage&) { seen.append(u"gone"_s); });
    PostMessage(gone, 0x463, 0, 0);
    // Qt discards the events still queued for an object when it is destroyed, so this handler
    // never runs.
    delete gone;
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(seen.isEmpty());
}

TEST(ScreenCursor, TheGuardRestoresTheRememberedCursorAlsoOnExceptions)
{
    // The restored state is compared with the default at the end, so the test makes sense only if
    // it starts there.
    ASSERT_EQ(Screen().Cursor(), crDefault);
    try {
        const ScopedScreenCursor outer;
        EXPECT_EQ(Screen().Cursor(), crHourGlass);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            const ScopedScreenCursor inner(crSQLWait);
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
            // Leaving both scopes by exception runs the inner guard's destructor, then the outer
            // one's. With no override cursor left afterwards, each has undone exactly its own
            // change.
            throw Exception(u"转换错误"_s);
        }
    } catch (const Exception&) {
    }
    EXPECT_EQ(Screen().Cursor(), crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Clipboard, HoldsPlainText)
{
    Clipboard().SetAsText(u"1002 银行存款"_s);
    EXPECT_EQ(Clipboard().AsText(), u"1002 银行存款"_s);
}

TEST(ImageList, CutsStripsAndDrawsImagesByIndex)
{
    TImageList images(nullptr, u"ImageList_PortType"_s, 20, 20);
    QPixmap strip(60, 20);
    strip.fill(Qt::transparent);
    {
        // The inner block ends the painter before the strip is used, as a pixmap must not be
        // handed on while it is being painted.
        QPainter painter(&strip);
        painter.fillRect(0, 0, 20, 20, Qt::red);
        painter.fillRect(20, 0, 20, 20, Qt::green);
        painter.fillRect(40, 0, 20, 20, Qt::blue);
    }
    // A strip 60 wide is cut into three images of 20, numbered 0 to 2. Add returns the first of
    // the new numbers, so the drawn image that follows gets 3.
    EXPECT_EQ(images.Add(strip), 0);
    EXPECT_EQ(
        images.AddDrawn([](QPainter& painter, const QRect& bounds) { painter.fillRect(bounds, Qt::yellow); }),
        3);
    EXPECT_EQ(images.Count(), 4);
    // A width of 30 is not a whole number of images, and a null pixmap has none; both are refused
    // without changing the count.
    EXPECT_THROW(images.Add(QPixmap(30, 20)), Exception);
    EXPECT_THROW(images.Add(QPixmap()), Exception);
    EXPECT_EQ(images.Count(), 4);

    QImage canvas(40, 30, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        // Image 2 is the blue one. Drawn at 15,5 it covers x 15 to 34 and y 5 to 24, so the checks
        // below take its two opposite corners and a pixel just left of it.
        images.Draw(painter, 15, 5, 2);
        images.Draw(painter, 0, 0, 7); // out of range: nothing
    }
    EXPECT_EQ(canvas.pixelColor(14, 10), QColor(Qt::white));
    EXPECT_EQ(canvas.pixelColor(15, 5), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(34, 24), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(0, 0), QColor(Qt::white));
}

TEST(Label, ShowsPlainTextAndSizesItself)
{
    TPanel parent(nullptr, u"Panel2"_s);
    auto* label = new TLabel(&parent, u"lblDesc"_s);
    label->SetCaption(u"<b>当前账套</b>"_s);
    // As plain text the tags in the caption are shown as characters, not read as markup.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->size(), label->sizeHint());
    // Has to be off before the bounds are set, otherwise the long caption would resize the label
    // again.
    label->SetAutoSize(false);
    label->SetBounds(274, 13, 10, 10);
    label->SetCaption(u"当前账套的未复核表已经有操作员修改"_s);
    EXPECT_EQ(label->size(), QSize(10, 10));
}

} // namespace
