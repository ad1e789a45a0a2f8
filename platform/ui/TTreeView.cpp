/*
 * Runs a single-selection tree whose items are TTreeNodes and puts the event handlers into Qt's
 * own selection and collapse steps. A selection by the user is put to OnChanging in
 * selectionCommand, before Qt carries it out; SetSelected asks first and then sets
 * m_settingSelection so that the same question is not put twice. Qt's selection signal afterwards
 * refreshes the images and raises OnChange, unless m_quiet is set.
 */
#include "ui/TTreeView.h"

#include "core/HandlerErrors.h"

#include <QEvent>
#include <QScopedValueRollback>
#include <QTreeWidgetItemIterator>

TTreeView* TTreeNode::TreeView() const
{
    return static_cast<TTreeView*>(treeWidget());
}

void TTreeNode::SetImageIndex(int index)
{
    m_imageIndex = index;
    showImage();
}

void TTreeNode::SetSelectedIndex(int index)
{
    m_selectedIndex = index;
    showImage();
}

void TTreeNode::showImage()
{
    const TTreeView* view = TreeView();
    const TImageList* images = view ? view->Images() : nullptr;
    // A node outside a view, or in a view without images, gets an empty icon; the indexes are kept
    // for a later call.
    setIcon(0, images ? images->Icon(isSelected() ? m_selectedIndex : m_imageIndex) : QIcon());
}

QList<TTreeNode*> TTreeNodes::All() const
{
    QList<TTreeNode*> nodes;
    for (QTreeWidgetItemIterator it(m_view); *it; ++it)
        nodes.append(static_cast<TTreeNode*>(*it));
    return nodes;
}

TTreeNode* TTreeNodes::GetFirstNode() const
{
    return static_cast<TTreeNode*>(m_view->topLevelItem(0));
}

void TTreeNodes::attach(TTreeNode* parent, TTreeNode* node)
{
    if (parent)
        parent->addChild(node);
    else
        m_view->addTopLevelItem(node);
    // Only now does the node have a view to take images from, so this must follow the insertion.
    node->showImage();
}

void TTreeNodes::Clear()
{
    const QScopedValueRollback quiet(m_view->m_quiet, true);
    m_view->clear();
}

void TTreeNodes::BeginUpdate()
{
    if (m_updating++ == 0)
        m_view->setUpdatesEnabled(false);
}

void TTreeNodes::EndUpdate()
{
    // Painting resumes when the outermost update ends; an EndUpdate without a BeginUpdate is
    // ignored, so the count stays at zero or above.
    if (m_updating > 0 && --m_updating == 0)
        m_view->setUpdatesEnabled(true);
}

TTreeView::TTreeView(QWidget* parent, const QString& name) : TControlOf<QTreeWidget>(parent, name)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(SingleSelection);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &TTreeView::selectionChanged);
    connect(this, &QTreeWidget::itemCollapsed, this, &TTreeView::nodeCollapsed);
}

void TTreeView::SetImages(TImageList* images)
{
    followImageList(m_images, images, this, [this] { showImages(); });
}

void TTreeView::showImages()
{
    for (TTreeNode* node : m_items.All())
        node->showImage();
}

TTreeNode* TTreeView::Selected() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : static_cast<TTreeNode*>(selected.first());
}

bool TTreeView::allowsSelecting(TTreeNode* node) const
{
    bool allow = true;
    if (OnChanging && node != Selected()) {
        // Calling a copy keeps the function alive if the handler replaces OnChanging while it
        // runs.
        const TTVChangingEvent handler = OnChanging;
        handler(const_cast<TTreeView*>(this), node, allow);
    }
    return allow;
}

void TTreeView::SetSelected(TTreeNode* node)
{
    if (node == Selected() || !allowsSelecting(node))
        return;
    // setCurrentItem comes back through selectionCommand, which lets Qt's command pass while this
    // flag is set.
    const QScopedValueRollback programmatic(m_settingSelection, true);
    if (node)
        setCurrentItem(node);
    else
        clearSelection();
}

QItemSelectionModel::SelectionFlags TTreeView::selectionCommand(const QModelIndex& index,
                                                                const QEvent* event) const
{
    const QItemSelectionModel::SelectionFlags command = QTreeWidget::selectionCommand(index, event);
    if (command == QItemSelectionModel::NoUpdate || !index.isValid() || m_settingSelection)
        return command;
    // Qt asks again on the release of the click whose press was refused.
    const bool release = event && event->type() == QEvent::MouseButtonRelease;
    if (release && index == m_refusedPress)
        return QItemSelectionModel::NoUpdate;
    bool allow = true;
    runHandler([&] { allow = allowsSelecting(static_cast<TTreeNode*>(itemFromIndex(index))); });
    // A refused press is remembered until the next question, and a release clears it. The
    // persistent index keeps pointing at the same node when rows are inserted or removed.
    m_refusedPress = allow || release ? QPersistentModelIndex() : QPersistentModelIndex(index);
    return allow ? command : QItemSelectionModel::NoUpdate;
}

TTreeNode* TTreeView::TopItem() const
{
    return static_cast<TTreeNode*>(itemAt(0, 0));
}

void TTreeView::SetTopItem(TTreeNode* node)
{
    if (node)
        scrollToItem(node, PositionAtTop);
}

void TTreeView::selectionChanged()
{
    // Each icon depends on whether its node is selected, so the images are refreshed even when the
    // event is kept quiet.
    showImages();
    if (m_quiet || !OnChange)
        return;
    runHandler([this] {
        const TTVChangedEvent handler = OnChange;
        handler(this, Selected());
    });
}

void TTreeView::nodeCollapsed(QTreeWidgetItem* item)
{
    if (m_quiet || !OnCollapsing)
        return;
    bool allow = true;
    runHandler([&] {
        const TTVCollapsingEvent handler = OnCollapsing;
        handler(this, static_cast<TTreeNode*>(item), allow);
    });
    // Qt reports the collapse after it has happened, so a refusal is carried out by expanding the
    // node again.
    if (!allow) {
        const QScopedValueRollback quiet(m_quiet, true);
        item->setExpanded(true);
    }
}
