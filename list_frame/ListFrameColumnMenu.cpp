/*
 * Lets the user show and hide grid columns from a submenu of the grid's popup menu. Switching the
 * service on puts a handler in front of the menu's own; at a popup it runs the old handler, then
 * brings the submenu up to date with a checkable item for each column, tagged with the column's
 * index. A click takes that tag back to the column, so tags hold only for the columns as they
 * stood at the last popup. Switching off hides the submenu instead of deleting it, and a later
 * popup reuses it.
 */
#include "grid/TDBGridEh.h"
#include "list_frame/Base_ListFrame.h"
#include "ui/TMenuItem.h"
#include "ui/TPopupMenu.h"

using namespace Qt::StringLiterals;

namespace {

const QString ShowCaption = u"显示"_s;

// The handler a frame puts in front of its grid menu's popup handler. A type of its own, so that
// the frame can tell its handler from any other one the menu holds.
struct GridPopupHandler {
    TBaseListFrame* frame;
    void operator()(QObject* sender) const { frame->GridPopupMenuPopup(sender); }
};

bool isPopupHandlerOf(const TNotifyEvent& handler, const TBaseListFrame* frame)
{
    // target() gives null for an empty handler and for one of another type.
    const auto* installed = handler.target<GridPopupHandler>();
    return installed != nullptr && installed->frame == frame;
}

TPopupMenu* gridMenuOf(const TDBGridEh* grid)
{
    return qobject_cast<TPopupMenu*>(grid->PopupMenu());
}

} // namespace

// Walks down from the menu's root, one caption per part of Path between '|' signs, and returns the
// last item. With Create, "显示|Name" adds 显示 first if it is missing, then Name below it; without,
// the first missing step ends in null. OnClick replaces the handler of the last item even when
// that item already existed, so nullptr clears it.
TMenuItem* TBaseListFrame::FindOrAddMenuItem(TPopupMenu* Menu, const QString& Path, bool Create,
                                             TNotifyEvent OnClick)
{
    const QString path = Path.trimmed();
    if (Menu == nullptr || path.isEmpty())
        return nullptr;
    TMenuItem* item = Menu->Items();
    for (const QString& caption : path.split(u'|')) {
        TMenuItem* found = item->Find(caption);
        if (found == nullptr) {
            if (!Create)
                return nullptr;
            found = new TMenuItem(Menu);
            found->SetCaption(caption);
            item->Add(found);
        }
        item = found;
    }
    item->OnClick = std::move(OnClick);
    return item;
}

void TBaseListFrame::SetColVisibility(bool value)
{
    if (value == m_ColVisibility)
        return;
    m_ColVisibility = value;
    TPopupMenu* menu = gridMenuOf(DBGridEh1);
    if (value) {
        // Saving the frame's own handler as the old one would make GridPopupMenuPopup call itself
        // without end.
        if (menu != nullptr && !isPopupHandlerOf(menu->OnPopup, this)) {
            FOldOnPopup = menu->OnPopup;
            menu->OnPopup = GridPopupHandler{this};
        }
        return;
    }
    if (menu != nullptr)
        menu->OnPopup = FOldOnPopup;
    TMenuItem* show = FindOrAddMenuItem(menu, ShowCaption, false, nullptr);
    if (show == nullptr)
        return;
    const TMenuItem* top = menu->Items();
    if (TMenuItem* above = top->Items(top->IndexOf(show) - 1); above != nullptr && above->IsLine())
        above->SetVisible(false);
    show->SetVisible(false);
}

void TBaseListFrame::GridPopupMenuPopup(QObject* Sender)
{
    if (FOldOnPopup) {
        const TNotifyEvent previous = FOldOnPopup; // a copy: the handler may switch the menu off
        previous(Sender);
    }
    // Tested after the old handler has run, since that one may have switched the service off.
    if (!m_ColVisibility)
        return;
    TPopupMenu* menu = gridMenuOf(DBGridEh1);
    TMenuItem* show = FindOrAddMenuItem(menu, ShowCaption, true, nullptr);
    if (show == nullptr)
        return;
    // Switching the service off hid the item; it is back with the service.
    show->SetVisible(true);
    TMenuItem* top = menu->Items();
    // At position 0 there is nothing above to divide from. With the submenu at 5, a new line takes
    // 5 and the submenu moves to 6; the next popup finds that line and adds no second one.
    if (const int position = top->IndexOf(show); position > 0) {
        if (TMenuItem* above = top->Items(position - 1); above->IsLine()) {
            above->SetVisible(true);
        } else {
            auto* separator = new TMenuItem(menu);
            separator->SetCaption(u"-"_s);
            top->Insert(position, separator);
        }
    }

    // Items of columns that are gone stay hidden, so that none of them moves another column.
    for (TMenuItem* item : show->ItemList())
        item->SetVisible(false);
    const TDBGridColumnsEh& columns = DBGridEh1->Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        const TColumnEh* column = columns[i];
        TMenuItem* item = FindOrAddMenuItem(menu, ShowCaption + u'|' + column->Title().Caption(), true,
                                            [this](QObject* sender) { ColumnMenuItemClick(sender); });
        item->SetVisible(true);
        item->SetTag(i);
        item->SetChecked(column->Visible());
    }
}

void TBaseListFrame::ColumnMenuItemClick(QObject* Sender)
{
    const auto* item = qobject_cast<const TMenuItem*>(Sender);
    if (item == nullptr || item->Tag() < 0 || item->PopupMenu() == nullptr)
        return;
    auto* grid = qobject_cast<TDBGridEh*>(item->PopupMenu()->PopupComponent());
    if (grid == nullptr || item->Tag() >= grid->Columns().Count())
        return;
    const TDBGridColumnsEh& columns = grid->Columns();
    TColumnEh* column = columns[item->Tag()];
    // A checked item asks to hide its column. If no other column is visible the click does
    // nothing, so the grid keeps at least one.
    if (item->Checked()) {
        bool otherVisible = false;
        for (int i = 0; i < columns.Count() && !otherVisible; ++i)
            otherVisible = columns[i] != column && columns[i]->Visible();
        if (!otherVisible)
            return;
    }
    column->SetVisible(!item->Checked());
}
