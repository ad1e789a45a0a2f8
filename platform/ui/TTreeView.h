#pragma once

#include "ui/TControl.h"
#include "ui/TImageList.h"

#include <QPointer>
#include <QTreeWidget>
#include <functional>

class TTreeView;

// A node of a tree view: text, image index, selected image index and its place in the tree.
// Derive from it to carry data; the view creates nodes of the class asked for and owns them, and
// destroying a node destroys its children.
class TTreeNode : public QTreeWidgetItem {
public:
    TTreeNode() = default;

    QString Text() const { return text(0); }
    void SetText(const QString& text) { setText(0, text); }
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index);
    int SelectedIndex() const { return m_selectedIndex; }
    void SetSelectedIndex(int index);

    TTreeNode* Parent() const { return static_cast<TTreeNode*>(parent()); }
    int Count() const { return childCount(); }
    TTreeNode* Item(int index) const { return static_cast<TTreeNode*>(child(index)); }
    bool Expanded() const { return isExpanded(); }
    void SetExpanded(bool expanded) { setExpanded(expanded); }
    bool Selected() const { return isSelected(); }
    TTreeView* TreeView() const;

private:
    friend class TTreeNodes;
    friend class TTreeView;
    void showImage();

    int m_imageIndex = -1;
    int m_selectedIndex = -1;
};

// The nodes of a tree view, as the platform's Items: creating, counting in tree order, clearing.
class TTreeNodes {
public:
    explicit TTreeNodes(TTreeView* view) : m_view(view) {}

    // Adds a node with the text as the last child of the parent, or at the top level without one.
    template <class Node = TTreeNode> Node* AddChild(TTreeNode* parent, const QString& text)
    {
        auto* node = new Node();
        node->SetText(text);
        attach(parent, node);
        return node;
    }
    // Every node at every level, in tree order (each parent before its children).
    QList<TTreeNode*> All() const;
    int Count() const { return int(All().size()); }
    TTreeNode* Item(int index) const { return All().value(index); }
    TTreeNode* GetFirstNode() const;
    // Destroys every node; no OnChange is raised for the selection this removes.
    void Clear();
    // Suspends repainting until the matching EndUpdate; calls nest.
    void BeginUpdate();
    void EndUpdate();

private:
    void attach(TTreeNode* parent, TTreeNode* node);

    TTreeView* m_view;
    int m_updating = 0;
};

// RAII: suspends a tree view's repainting for a scope, also when it is left by an exception.
class ScopedTreeUpdate {
public:
    explicit ScopedTreeUpdate(TTreeNodes& nodes) : m_nodes(nodes) { m_nodes.BeginUpdate(); }
    ~ScopedTreeUpdate() { m_nodes.EndUpdate(); }
    ScopedTreeUpdate(const ScopedTreeUpdate&) = delete;
    ScopedTreeUpdate& operator=(const ScopedTreeUpdate&) = delete;

private:
    TTreeNodes& m_nodes;
};

using TTVChangedEvent = std::function<void(QObject* Sender, TTreeNode* Node)>;
using TTVChangingEvent = std::function<void(QObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVCollapsingEvent = std::function<void(QObject* Sender, TTreeNode* Node, bool& AllowCollapse)>;

// A tree of nodes with one selected node. OnChanging may refuse a new selection, by the user or by
// the program; OnChange follows every accepted one. OnCollapsing may refuse to collapse a node.
// Node images come from the shared image list, the selected index while a node is selected.
class TTreeView : public TControlOf<QTreeWidget> {
    Q_OBJECT
public:
    explicit TTreeView(QWidget* parent, const QString& name = {});

    TTreeNodes* Items() { return &m_items; }

    TImageList* Images() const { return m_images; }
    void SetImages(TImageList* images);
    int Indent() const { return indentation(); }
    void SetIndent(int indent) { setIndentation(indent); }
    bool ReadOnly() const { return editTriggers() == NoEditTriggers; }
    void SetReadOnly(bool readOnly)
    {
        setEditTriggers(readOnly ? NoEditTriggers : EditKeyPressed | SelectedClicked);
    }
    // Whether top-level nodes get lines and expand buttons.
    bool ShowRoot() const { return rootIsDecorated(); }
    void SetShowRoot(bool show) { setRootIsDecorated(show); }

    TTreeNode* Selected() const;
    // Selects the node (none clears the selection) unless OnChanging refuses.
    void SetSelected(TTreeNode* node);
    TTreeNode* TopItem() const;
    // Scrolls so that the node is the first one shown.
    void SetTopItem(TTreeNode* node);
    void FullExpand() { expandAll(); }

    TTVChangedEvent OnChange;
    TTVChangingEvent OnChanging;
    TTVCollapsingEvent OnCollapsing;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    friend class TTreeNodes;
    friend class TTreeNode;
    bool allowsSelecting(TTreeNode* node) const;
    void selectionChanged();
    void nodeCollapsed(QTreeWidgetItem* item);
    void showImages();

    TTreeNodes m_items{this};
    QPointer<TImageList> m_images;
    bool m_quiet = false;            // no events while clearing or re-expanding
    bool m_settingSelection = false; // OnChanging has been asked already
    mutable QPersistentModelIndex m_refusedPress;
};
