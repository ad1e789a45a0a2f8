// The base dialog: its layout, the tab order by position, the tool picture, the skin, the show
// handler and the key handler descendants may attach.
#include "ModuleTestSupport.h"
#include "Qectrls.h"
#include "dialogs/BaseListFrame_Select.h"
#include "dialogs/Base_DlgForm.h"
#include "list_frame/TqeFindDialog.h"
#include "shared/SharedSettings.h"
#include "ui/ModalHook.h"
#include "ui/TBevel.h"
#include "ui/TButton.h"
#include "ui/TEdit.h"
#include "ui/TImage.h"
#include "ui/TLabel.h"
#include "ui/TPanel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A dialog built the way descendants build theirs: their own controls first, then creation.
class OwnDialog : public TBaseDialogForm {
public:
    // Build runs between the base constructor and DoCreate, so the controls it adds are already
    // there when the tab order is numbered, and a picture it sets is there when the tool picture
    // is decided.
    explicit OwnDialog(const std::function<void(OwnDialog&)>& build)
        : TBaseDialogForm(nullptr, u"Descendant"_s, TBaseDialogForm::Descendant{})
    {
        build(*this);
        DoCreate();
    }
};

// Only direct children are looked at, so the controls inside a panel are listed by passing that
// panel. The sort is not stable: the expected lists rest on siblings having different tab orders.
QStringList tabOrderNames(const QWidget& parent)
{
    QList<QWidget*> children;
    for (QObject* child : parent.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && isWindowedControl(widget))
            children.append(widget);
    }
    std::sort(children.begin(), children.end(),
              [](QWidget* a, QWidget* b) { return tabOrderOf(a) < tabOrderOf(b); });
    QStringList names;
    for (QWidget* widget : children)
        names << widget->objectName();
    return names;
}

// The hook lives for this one ShowModal call and plays the operator: act gets the dialog while it
// runs and returns a modal result. A test that must prove what a key or click did returns
// d.ModalResult(), not a constant.
int showWith(TBaseDialogForm& dialog, const std::function<int(TBaseDialogForm&)>& act)
{
    const ScopedModalHook hook([&](QDialog&) { return act(dialog); });
    return dialog.ShowModal();
}

TEST(BaseDialogForm, HasItsLayout)
{
    TBaseDialogForm dialog(nullptr);
    EXPECT_EQ(dialog.ClientWidth(), 429);
    EXPECT_EQ(dialog.ClientHeight(), 322);
    EXPECT_EQ(dialog.BorderStyle(), bsDialog);
    // The foot lies flush with the bottom edge, its top at 322 - 41 = 281. The buttons are its
    // children, so their rectangles are relative to it.
    EXPECT_EQ(dialog.PanelFoot->geometry(), QRect(0, 322 - 41, 429, 41));
    EXPECT_EQ(dialog.PanelHead->geometry(), QRect(0, 0, 429, 25));
    EXPECT_EQ(dialog.BBtnOK->geometry(), QRect(222, 8, 85, 25));
    EXPECT_EQ(dialog.BBtnCancel->geometry(), QRect(326, 8, 85, 25));
    EXPECT_EQ(dialog.BBtnOK->Caption(), u"确定");
    EXPECT_EQ(dialog.BBtnCancel->Caption(), u"取消");
    // OK carries no modal result, so a click on it does not close the dialog by itself; whoever
    // handles the click has to set one.
    EXPECT_EQ(dialog.BBtnOK->ModalResult(), mrNone);
    EXPECT_EQ(dialog.BBtnCancel->ModalResult(), mrCancel);
    EXPECT_TRUE(dialog.BBtnCancel->Cancel());
    for (const TBitBtn* button : {dialog.BBtnOK, dialog.BBtnCancel}) {
        EXPECT_EQ(button->Glyph().size(), QSize(36, 18));
        EXPECT_EQ(button->NumGlyphs(), 2);
    }
    EXPECT_EQ(dialog.LabelDesc->pos(), QPoint(56, 6));
    EXPECT_EQ(dialog.lblSubTitleBottomLine->geometry(), QRect(0, 24, 429, 1));
    EXPECT_EQ(dialog.lblSubTitleBottomLine->Color(), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(dialog.font().family(), u"宋体");
    EXPECT_EQ(dialog.font().pixelSize(), 12);
}

// A fixed dialog window: the program sizes it (the filter dialog grows with its rows), the
// operator cannot, shown or not.
TEST(BaseDialogForm, DialogWindowsAreFixedForTheOperator)
{
    struct Case {
        const char* name;
        std::function<void(std::function<void(TForm&)>)> open; // runs the check on the window
    };
    // Each open calls the check while its window still exists. The find window is checked without
    // being shown: its temporary owner lives until the check call has ended.
    const Case cases[] = {
        {"base dialog, shown",
         [](const std::function<void(TForm&)>& check) {
             TBaseDialogForm dialog(nullptr);
             showWith(dialog, [&](TBaseDialogForm& d) {
                 check(d);
                 return int(mrCancel);
             });
         }},
        {"filter dialog grown by a row",
         [](const std::function<void(TForm&)>& check) {
             TSelectForm dialog(nullptr);
             dialog.AddField(u"代码"_s, u"vc_code"_s, u"string"_s);
             dialog.zd1Change(nullptr);
             const ScopedModalHook hook([&](QDialog&) {
                 dialog.ToolButton1Click(nullptr);
                 check(dialog);
                 return int(mrCancel);
             });
             dialog.ShowModal();
         }},
        {"find window",
         [](const std::function<void(TForm&)>& check) { check(*TqeFindDialog(nullptr).Window()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Turns true only when the check ran. Without it a window whose modal hook never fired
        // would pass, as no expectation would have been evaluated.
        bool checked = false;
        c.open([&](TForm& window) {
            checked = true;
            const QSize size = window.size();
            // Equal minimum and maximum sizes are what hold the window: QWidget clamps the resize
            // below, which asks for 120 by 80 more, back to the present size.
            EXPECT_EQ(window.minimumSize(), size);
            EXPECT_EQ(window.maximumSize(), size);
            window.resize(size + QSize(120, 80));
            EXPECT_EQ(window.size(), size);
        });
        EXPECT_TRUE(checked);
    }
}

TEST(BaseDialogForm, TheToolPictureGoesOnlyIntoAnEmptyImage)
{
    TBaseDialogForm plain(nullptr);
    EXPECT_EQ(plain.ImageTool->Picture().size(), QSize(48, 47));
    EXPECT_EQ(plain.ImageTool->geometry(), QRect(10, 3, 32, 40));
    EXPECT_TRUE(plain.ImageTool->Stretch());
    EXPECT_TRUE(plain.ImageTool->Transparent());
    // This is the middle of the 48 by 47 picture. A value of 0 would be a fully transparent pixel,
    // as in a picture of the right size with nothing in it.
    EXPECT_NE(plain.ImageTool->Picture().toImage().pixel(24, 23), 0u) << "something is drawn";

    QPixmap own(20, 20);
    own.fill(Qt::red);
    OwnDialog descendant([&](OwnDialog& d) {
        // Set before DoCreate runs, so the image is no longer empty by then: both the picture and
        // the bounds must survive.
        d.ImageTool->SetPicture(own);
        d.ImageTool->SetBounds(1, 2, 20, 20);
    });
    EXPECT_EQ(descendant.ImageTool->Picture().toImage().pixel(5, 5), QColor(Qt::red).rgb());
    EXPECT_EQ(descendant.ImageTool->geometry(), QRect(1, 2, 20, 20));
}

TEST(BaseDialogForm, TabOrderRunsFromTopToBottomAndLeftToRight)
{
    OwnDialog dialog([](OwnDialog& d) {
        // The creation order differs from the expected one, so it cannot pass by itself. By top
        // and then left it is left (60, 10), middle (60, 100), right (60, 200), lower (90, 10),
        // between the head at 0 and the foot at 281.
        const std::pair<const char*, QRect> controls[] = {
            {"right", QRect(200, 60, 50, 20)},
            {"lower", QRect(10, 90, 50, 20)},
            {"left", QRect(10, 60, 50, 20)},
            {"middle", QRect(100, 60, 50, 20)},
        };
        for (const auto& [name, bounds] : controls) {
            auto* edit = new TEdit(&d, QString::fromLatin1(name));
            edit->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        }
        // It lies further left than the edits of its row, but a label is no windowed control and
        // gets no place in the list.
        auto* label = new TLabel(&d, u"label"_s);
        label->SetBounds(0, 60, 10, 10);
        // Inside a panel nothing is renumbered.
        auto* inner = new TEdit(d.PanelFoot, u"inner"_s);
        // By position it would come before both buttons, which start at 222 and 326; it stays
        // last, where it was created.
        inner->SetBounds(0, 0, 10, 10);
    });
    EXPECT_EQ(tabOrderNames(dialog),
              (QStringList{u"PanelHead"_s, u"left"_s, u"middle"_s, u"right"_s, u"lower"_s, u"PanelFoot"_s}));
    EXPECT_EQ(tabOrderNames(*dialog.PanelFoot), (QStringList{u"BBtnOK"_s, u"BBtnCancel"_s, u"inner"_s}));
}

// The host's skin colours the dialog from the settings file beside the executable.
class Skin : public testing::Test {
protected:
    // Truncate drops whatever an earlier run left, and close() flushes the text so that another
    // reader of the file sees it.
    Skin() : m_file(QCoreApplication::applicationFilePath() + u".ini"_s)
    {
        m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        m_file.write("[Skin]\nDialogColor=#123456\n");
        m_file.close();
    }
    ~Skin() override
    {
        // Detaching the block leaves the dialogs of later tests unskinned again. The destructor
        // also runs when an expectation has failed.
        ReleaseSharedSettings();
        m_file.remove();
    }
    QFile m_file;
};

TEST_F(Skin, TheDialogIsSkinnedOnlyWhileTheSharedBlockIsAttached)
{
    const QColor skinned(0x12, 0x34, 0x56);
    {
        TBaseDialogForm dialog(nullptr);
        EXPECT_NE(dialog.palette().color(QPalette::Window), skinned) << "unskinned";
        EXPECT_EQ(showWith(dialog,
                           [](TBaseDialogForm& d) {
                               QTest::mouseClick(d.BBtnCancel, Qt::LeftButton);
                               return d.ModalResult();
                           }),
                  mrCancel)
            << "and it works the same";
    }
    // The value depends on the process id, so test processes running at once use different ones:
    // 1000 gives -4007, 1001 gives -4011.
    AttachSharedSettings(-4 * std::int32_t(QCoreApplication::applicationPid()) - 7);
    TBaseDialogForm dialog(nullptr);
    EXPECT_EQ(dialog.palette().color(QPalette::Window), skinned);
}

TEST(BaseDialogForm, ShowingHidesTheHeadsExtrasAndEscapeCancels)
{
    TBaseDialogForm dialog(nullptr);
    for (QWidget* extra :
         std::initializer_list<QWidget*>{dialog.LabelTitle, dialog.ImageTool, dialog.Bevel1, dialog.Bevel2})
        extra->show();
    const int result = showWith(dialog, [](TBaseDialogForm& d) {
        for (const QWidget* extra :
             std::initializer_list<const QWidget*>{d.LabelTitle, d.ImageTool, d.Bevel1, d.Bevel2})
            EXPECT_FALSE(isControlVisible(extra)) << extra->objectName().toStdString();
        EXPECT_TRUE(d.LabelDesc->isVisible());
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.ModalResult();
    });
    EXPECT_EQ(result, mrCancel);
}

TEST(BaseDialogForm, TheKeyHandlerMovesOnWithEnterAndSwallowsMarkupInEdits)
{
    OwnDialog dialog([](OwnDialog& d) {
        auto* first = new TEdit(&d, u"first"_s);
        // The tops 40, 70 and 100 give the tab order first, box, memo, which Enter follows in the
        // table below.
        first->SetBounds(10, 40, 100, 20);
        auto* box = new TqeComboBoxValue(&d);
        box->setObjectName(u"box"_s);
        box->setGeometry(10, 70, 100, 20);
        auto* memo = new QPlainTextEdit(&d);
        memo->setObjectName(u"memo"_s);
        memo->setGeometry(10, 100, 100, 60);
    });
    struct Case {
        const char* focused;
        QChar key;
        QChar after;
        const char* focusAfter;
    };
    // A key that comes back as 0 was swallowed. The edit loses quotes, ampersand and angle
    // brackets; the combo box keeps '<' but moves on with Enter; the memo keeps Enter too, which
    // it needs for line breaks.
    const Case cases[] = {
        {"first", QChar(13), QChar(0), "box"},  {"box", QChar(13), QChar(0), "memo"},
        {"memo", QChar(13), QChar(13), "memo"}, {"first", u'"', QChar(0), "first"},
        {"first", u'&', QChar(0), "first"},     {"first", u'\'', QChar(0), "first"},
        {"first", u'<', QChar(0), "first"},     {"first", u'>', QChar(0), "first"},
        {"first", u'a', u'a', "first"},         {"box", u'<', u'<', "box"},
        {"memo", u'&', u'&', "memo"},
    };
    showWith(dialog, [&](TBaseDialogForm& d) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.focused) + " " + QString(c.key).toStdString());
            d.findChild<QWidget*>(QString::fromLatin1(c.focused))->setFocus();
            // The handler changes the key in place, so each case passes its own copy; focus is
            // likewise set anew for each.
            QChar key = c.key;
            d.FormKeyPress(&d, key);
            EXPECT_EQ(key, c.after);
            EXPECT_EQ(d.focusWidget()->objectName(), QString::fromLatin1(c.focusAfter));
        }
        // Comes after the table, whose Enter cases need the dialog border the form starts with.
        d.SetBorderStyle(bsSingle);
        d.findChild<QWidget*>(u"first"_s)->setFocus();
        QChar enter(13);
        d.FormKeyPress(&d, enter);
        EXPECT_EQ(enter, QChar(13)) << "Enter moves on only in a dialog border";
        return int(mrCancel);
    });
}

} // namespace
