/*
 * Gives the module's dialogs their common start-up and keyboard behaviour. The constructors build
 * the layout and bind FormCreate and FormShow to the form's events; DoCreate then runs OnCreate,
 * called by the public constructor here or by a descendant once its own controls exist. That delay
 * matters because FormCreate sorts the tab order over the children present at that moment and then
 * skins the form.
 */
#include "dialogs/Base_DlgForm.h"

#include "Qeobjutils.h"
#include "resources/ModuleBitmaps.h"
#include "shared/qePubUtils.h"
#include "ui/TBevel.h"
#include "ui/TEdit.h"
#include "ui/TImage.h"
#include "ui/TLabel.h"

#include <QPlainTextEdit>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace {

// Top first; at one top, left first. A missing control or a control against itself is no order.
int CompareControlPos(const QWidget* item1, const QWidget* item2)
{
    if (item1 == nullptr || item2 == nullptr || item1 == item2)
        return 0;
    // A control at x 80, y 8 against one at x 10, y 40 gives 8 - 40 = -32, so it comes first
    // although it lies further right.
    if (item1->y() != item2->y())
        return item1->y() - item2->y();
    return item1->x() - item2->x();
}

// A multi-line editor that takes Enter itself.
bool takesEnter(const QWidget* control)
{
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        return !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(control))
        return !rich->isReadOnly();
    return false;
}

} // namespace

TBaseDialogForm::TBaseDialogForm(QObject* AOwner) : TBaseDialogForm(AOwner, u"BaseDialogForm"_s, Descendant{})
{
    DoCreate();
}

TBaseDialogForm::TBaseDialogForm(QObject* AOwner, const QString& name, Descendant) : TForm(AOwner, name)
{
    buildLayout();
    OnCreate = [this](QObject* sender) { FormCreate(sender); };
    OnShow = [this](QObject* sender) { FormShow(sender); };
}

TBaseDialogForm::~TBaseDialogForm() = default;

void TBaseDialogForm::DoCreate()
{
    if (OnCreate) {
        // A copy is run, so that a handler which assigns OnCreate does not destroy the function it
        // is running in.
        const TNotifyEvent handler = OnCreate;
        handler(this);
    }
}

void TBaseDialogForm::FormCreate(QObject*)
{
    // A picture set before DoCreate is kept, together with its bounds and stretching.
    if (!ImageTool->HasPicture()) {
        ImageTool->SetBounds(10, 3, 32, 40);
        ImageTool->SetPicture(LoadModuleBitmap(u"MAP_TOOLS"_s));
        ImageTool->SetStretch(true);
        ImageTool->SetTransparent(true);
    }
    SortTabOrder();
    SkinDialogForm(this, 0);
}

void TBaseDialogForm::FormShow(QObject*)
{
    LabelTitle->Hide();
    ImageTool->Hide();
    Bevel1->Hide();
    Bevel2->Hide();
    // The window manager draws the frame; the window itself is drawn anew.
    update();
}

void TBaseDialogForm::FormKeyPress(QObject*, QChar& Key)
{
    // Null when no child has the focus; the casts below then yield null, so Enter still moves on
    // and the other characters pass.
    QWidget* active = focusWidget();
    if (Key == QChar(13)) {
        if (BorderStyle() == bsDialog && !takesEnter(active)) {
            Key = QChar(0);
            focusNextChild();
        }
        return;
    }
    static const QString swallowedInEdits = u"\"&'<>"_s;
    if (swallowedInEdits.contains(Key) && qobject_cast<TEdit*>(active) != nullptr)
        Key = QChar(0);
}

void TBaseDialogForm::SortTabOrder()
{
    QList<QWidget*> controls;
    for (QObject* child : children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control && !control->isWindow() && isWindowedControl(control))
            controls.append(control);
    }
    if (controls.size() >= 2)
        doListSort(controls, CompareControlPos);
    // The leading :: picks the free function that takes a number; inside the class the plain name
    // would find QWidget::setTabOrder, which takes two widgets.
    for (qsizetype i = 0; i < controls.size(); ++i)
        ::setTabOrder(controls[i], int(i));
}
