#include "list_frame/Base_ListFrame.h"

#include "core/TextUtils.h"
#include "grid/TDBGridEh.h"
#include "list_frame/ListSelection.h"
#include "ui/TActionList.h"
#include "ui/TClipboard.h"
#include "ui/TComponent.h"
#include "ui/TMenuItem.h"
#include "ui/WindowShortcuts.h"

using namespace Qt::StringLiterals;

TBaseListFrame::TBaseListFrame(QObject* AOwner, const QString& name) : TFrame(AOwner, name)
{
    buildLayout();
    FCellParams = std::make_unique<TColCellParamsEh>();
    SetShowHint(true);
    // The hint keeps following the caption, so that an owner that renames an action in its own
    // layout, after this constructor, does not leave the old caption as its hint.
    for (TAction* action : ownedComponents<TAction>(this)) {
        if (action->Hint().isEmpty() && !action->Caption().isEmpty())
            action->SetHintFollowsCaption(true);
    }
}

TBaseListFrame::~TBaseListFrame() = default;

void TBaseListFrame::SetLookField(const QString& value)
{
    if (value == m_LookField)
        return;
    QString text = trimBlanks(value).toString();
    m_LookField = text;
    if (text.isEmpty())
        return;
    text.replace(u',', u';').replace(u'|', u';');
    // All separators at the ends go, so that a text of separators only leaves no empty key names.
    m_LookField = trimmedWhere(text, [](QChar c) { return c == u';'; }).toString();
    FKeyFields = m_LookField.isEmpty() ? QStringList() : splitDelimited(m_LookField, u';');
}

void TBaseListFrame::SetOnOpenNode(TEditNodeEvent handler)
{
    m_OnOpenNode = std::move(handler);
    if (!m_OnOpenNode)
        return;
    acOpen->SetVisible(true);
    Nac_Sep1->SetVisible(true);
    NacOpen->SetDefault(true);
}

void TBaseListFrame::acRefreshExecute(QObject*)
{
    RefreshData();
}

void TBaseListFrame::DBGridEh1KeyDown(QObject*, int& Key, Qt::KeyboardModifiers Shift)
{
    if (Key != Qt::Key_C || !Shift.testFlag(Qt::ControlModifier) || DBGridEh1->SelectedField() == nullptr)
        return;
    if (const TColumnEh* column = DBGridEh1->Columns().Items(DBGridEh1->SelectedIndex())) {
        Clipboard().SetAsText(column->DisplayText());
        Key = 0;
    }
}

void TBaseListFrame::SetZOrder(bool topMost)
{
    TFrame::SetZOrder(topMost);
    if (!topMost)
        return;
    if (CanFocus())
        SetFocus();
    // The window resolves shortcut keys against its first action list first.
    WindowShortcuts* shortcuts = WindowShortcuts::of(window());
    const QList<TActionList*> lists = shortcuts->actionLists();
    for (qsizetype i = 1; i < lists.size(); ++i) {
        if (lists.at(i)->Owner() == this)
            shortcuts->moveToFront(lists.at(i));
    }
}
