/*
 * Lets the operator pick one or several account sets from a drop-down list or a search dialog.
 * Changed settings only mark the list stale; it is fetched when the widget is visible or shown, or
 * when a selection getter or SelectByID needs it. The selection is held as ids in list order, and
 * the list box merely displays it. User picks, the dialog and SelectByID all go through select(),
 * which redraws and calls OnChange, while reload() carries the selection over to the newly fetched
 * list.
 */
#include "Qepubedit.h"
#include "core/HandlerErrors.h"
#include "qefaLib/AccountBook.h"
#include "qefaLib/BookChooserDialog.h"
#include "qefaLib/BookListBox.h"
#include "ui/ModalHook.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Rows of the drop-down list at the selector's item height, whatever the style would choose.
class RowHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    int height = 16;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height};
    }
};

} // namespace

struct TqeComboBook::Private {
    BookListBox* list = nullptr;
    QToolButton* editButton = nullptr;
    RowHeightDelegate* rowHeight = nullptr;

    QString bookType;
    int entryId = 0;
    bool multiSelect = false;

    std::vector<AccountBook> books;
    QStringList selected; // ids, in list order
    bool stale = true;
    bool fetchedOnce = false;
    QString loadError;

    // Position of the id in the list, or -1. The list box is filled in the same order, so the
    // result also serves as its index.
    int indexOf(const QString& id) const
    {
        const auto it =
            std::find_if(books.begin(), books.end(), [&](const AccountBook& b) { return b.id == id; });
        return it == books.end() ? -1 : static_cast<int>(it - books.begin());
    }
    // Selected ids are always offered ones.
    const AccountBook& book(const QString& id) const { return books[static_cast<std::size_t>(indexOf(id))]; }

    // The ids among `ids` that are offered, in list order.
    QStringList offered(const QStringList& ids) const
    {
        // Walking the books instead of the ids gives list order and drops unknown and repeated
        // ids: with books 1, 2, 3 the ids 3, 1, 9, 3 become 1, 3.
        QStringList result;
        for (const AccountBook& book : books) {
            if (ids.contains(book.id))
                result.append(book.id);
        }
        return result;
    }

    void showSelection()
    {
        const QSignalBlocker blocker(list);
        // The list box can mark only one row as current. With no or several sets selected the
        // index is -1, and the placeholder shows the error, the hint for an empty list or the
        // joined captions instead.
        const int index = selected.size() == 1 ? indexOf(selected.front()) : -1;
        QStringList captions;
        for (const QString& id : std::as_const(selected))
            captions.append(book(id).caption());
        const QString placeholder = !loadError.isEmpty() ? loadError
                                    : books.empty()      ? u"无可选账套"_s
                                                         : captions.join(u", "_s);
        list->setPlaceholderText(placeholder);
        list->setCurrentIndex(index);
        list->setToolTip(loadError.isEmpty() ? captions.join(u", "_s) : loadError);
    }

    void fillList()
    {
        // Refilling loses the current row, so showSelection has to follow; signals are blocked so
        // that the passing states are not reported as changes.
        const QSignalBlocker blocker(list);
        list->clear();
        for (const AccountBook& book : books)
            list->addItem(book.caption(), book.id);
    }
};

TqeComboBook::TqeComboBook(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>())
{
    d->list = new BookListBox(this);
    d->list->setObjectName(u"cbBookList"_s);
    d->list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    d->rowHeight = new RowHeightDelegate(d->list);
    d->list->setItemDelegate(d->rowHeight);
    d->editButton = new QToolButton(this);
    d->editButton->setObjectName(u"btnEdit"_s);
    d->editButton->setText(u"…"_s);
    d->editButton->setToolTip(u"查找账套"_s);
    d->editButton->setVisible(false);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(d->list);
    layout->addWidget(d->editButton);

    fitHeightToText();
    // The activated signal comes from user picks only, not from setCurrentIndex, so showing a
    // selection does not feed back into select(). A pick here replaces the whole selection, even
    // with multiple selection on.
    connect(d->list, &QComboBox::activated, this, [this](int index) {
        runHandler([&] { select({d->books.at(static_cast<std::size_t>(index)).id}); });
    });
    connect(d->editButton, &QToolButton::clicked, this, [this] { runHandler([&] { choose(); }); });
}

TqeComboBook::~TqeComboBook() = default;

const QString& TqeComboBook::BookType() const
{
    return d->bookType;
}

void TqeComboBook::SetBookType(const QString& bookType)
{
    if (bookType != d->bookType) {
        d->bookType = bookType;
        settingsChanged();
    }
}

int TqeComboBook::EntryID() const
{
    return d->entryId;
}

void TqeComboBook::SetEntryID(int entryId)
{
    if (entryId != d->entryId) {
        d->entryId = entryId;
        settingsChanged();
    }
}

bool TqeComboBook::ShowEditButton() const
{
    // Asks for the explicit hidden flag, because isVisible() would also be false while the parent
    // window is not shown yet.
    return !d->editButton->isHidden();
}

void TqeComboBook::SetShowEditButton(bool show)
{
    d->editButton->setVisible(show);
}

bool TqeComboBook::MultiSelect() const
{
    return d->multiSelect;
}

void TqeComboBook::SetMultiSelect(bool multi)
{
    d->multiSelect = multi;
    // Going back to single selection keeps the first set in list order: 3 and 7 selected leaves 3,
    // and OnChange is called.
    if (!multi && d->selected.size() > 1)
        select({d->selected.front()});
}

int TqeComboBook::ItemHeight() const
{
    return d->rowHeight->height;
}

void TqeComboBook::SetItemHeight(int height)
{
    d->rowHeight->height = height;
    // The view keeps the row sizes it has laid out, so it must lay them out again to ask the
    // delegate for the new height.
    d->list->view()->doItemsLayout();
}

QString TqeComboBook::SelectedID()
{
    ensureLoaded();
    return d->selected.join(u',');
}

QString TqeComboBook::SelectedCaption()
{
    ensureLoaded();
    QStringList captions;
    for (const QString& id : std::as_const(d->selected))
        captions.append(d->book(id).caption());
    return captions.join(u", "_s);
}

int TqeComboBook::Grant()
{
    ensureLoaded();
    // Without this the starting value below, all bits set, would be returned and grant every right
    // while nothing is selected.
    if (d->selected.isEmpty())
        return 0;
    int common = ~0;
    // Only rights held on every selected set remain: 13 (1, 4 and 8) on one and 5 (1 and 4) on
    // another give 5.
    for (const QString& id : std::as_const(d->selected))
        common &= d->book(id).grant;
    return common;
}

bool TqeComboBook::SelectByID(const QString& id)
{
    ensureLoaded();
    // Commas separate ids only with multiple selection; otherwise the whole text is one id. So "3,
    // 1" selects two sets in the first case and is looked up as it stands in the second.
    const QStringList asked = d->multiSelect ? id.split(u',', Qt::SkipEmptyParts) : QStringList{id};
    QStringList trimmed;
    for (const QString& part : asked)
        trimmed.append(part.trimmed());
    const QStringList ids = d->offered(trimmed);
    // The selection stays as it was if none of the ids is offered; if only some are, those are
    // selected and the rest ignored.
    if (ids.isEmpty())
        return false;
    select(ids);
    return true;
}

// Fetches the list anew and keeps those selected sets that are still offered, falling back to the
// first one. The first fetch does not call OnChange, since the initial selection is no change;
// later ones do so only if the selected ids differ.
bool TqeComboBook::reload()
{
    const QStringList before = d->selected;
    const bool notify = d->fetchedOnce;
    QString error;
    std::vector<AccountBook> books;
    // Without a book type nothing is fetched, which counts as success with an empty list.
    const bool ok = d->bookType.isEmpty() || fetchAccountBooks(d->bookType, d->entryId, books, error);
    d->books = std::move(books);
    d->loadError = error;
    // Cleared after a failure too, so getters do not repeat a failing fetch at each call; the next
    // attempt comes with a changed setting or an explicit reload(). It also precedes OnChange,
    // whose handler may call the getters without starting another fetch.
    d->stale = false;
    d->fetchedOnce = true;

    d->selected = d->offered(before);
    if (d->selected.isEmpty() && !d->books.empty())
        d->selected = {d->books.front().id};
    d->fillList();
    d->showSelection();
    if (notify && d->selected != before && OnChange)
        OnChange(this);
    return ok;
}

const QString& TqeComboBook::loadError() const
{
    return d->loadError;
}

void TqeComboBook::fitHeightToText()
{
    // Never lower than the list needs for its font: a fixed height from a layout cut the
    // captions' lower part (the "_" between code and name) off.
    setMinimumHeight(d->list->sizeHint().height());
}

void TqeComboBook::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitHeightToText();
}

void TqeComboBook::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ensureLoaded();
}

void TqeComboBook::settingsChanged()
{
    d->stale = true;
    // A hidden selector waits for showEvent or a getter, so setting the type and the entry id in
    // turn costs one fetch instead of two.
    if (isVisible())
        ensureLoaded();
}

void TqeComboBook::ensureLoaded()
{
    if (d->stale)
        reload();
}

void TqeComboBook::select(const QStringList& ids)
{
    // Expects offered ids in list order, as book() has no answer for others. An unchanged
    // selection returns early, so picking the current set again does not call OnChange.
    if (ids == d->selected)
        return;
    d->selected = ids;
    d->showSelection();
    if (OnChange)
        OnChange(this);
}

void TqeComboBook::choose()
{
    ensureLoaded();
    BookChooserDialog chooser(this, d->books, d->multiSelect, d->selected);
    if (execModal(chooser) == QDialog::Accepted) {
        const QStringList ids = chooser.chosenIds();
        // Accepting the dialog with nothing chosen keeps the present selection.
        if (!ids.isEmpty())
            select(ids);
    }
}
