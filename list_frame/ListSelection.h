#pragma once

#include "Qeobjutils.h"
#include "core/Variant.h"

#include <QtCore/qnamespace.h>
#include <functional>
#include <optional>

// The marks of a list frame's multi-selection: the selected node ids in the order they were
// selected, each at most once, and the anchor of a Shift range (a record number, -1 for none).
// It knows no grid and no dataset: the frame says which row a click hit, and walks the records
// of a range or of select-all into appendIfAllowed.
//
// Every id is put to canSelect (the owner's veto) before it is marked; Null, no row, is never
// marked. An exception of canSelect ends the operation with the marks as they stood at that
// point, and goes on to the caller.
class ListSelection {
public:
    using CanSelect = std::function<bool(const Variant& nodeID)>;

    explicit ListSelection(CanSelect canSelect);

    const TVariantList& nodes() const { return m_nodes; }
    bool isEmpty() const { return m_nodes.Count() == 0; }
    bool contains(const Variant& nodeID) const { return m_nodes.contains(nodeID); }
    int anchor() const { return m_anchor; }
    void forgetAnchor() { m_anchor = -1; }

    // A mouse-down on a data row; Shift, Ctrl, Alt and Meta are the keys that count.
    struct Click {
        int recNo = 0;               // of the clicked row, now the current one
        bool onSelectColumn = false; // the check-box column _Select
        Qt::MouseButton button = Qt::LeftButton;
        Qt::KeyboardModifiers keys;
    };
    // The records first to last, both included, that a Shift click selects.
    struct Range {
        int first = 0;
        int last = 0;
    };
    // On _Select with any button, or a left click with Ctrl alone: the row is toggled, and the
    // anchor moves to it off _Select. A left click with Shift: without an anchor the anchor
    // becomes the row and nothing else happens; with one the marks are cleared and the range
    // from the anchor to the row is answered, for the frame to walk into appendIfAllowed; the
    // anchor stays. Another button: the anchor is forgotten. Any other left click: the anchor
    // becomes the row and the row is marked alone, or toggled with toggleOnPlainClick
    // (MultiSelectEx). currentNode reads the row's id, only where a rule needs it.
    std::optional<Range> click(const Click& click, bool toggleOnPlainClick,
                               const std::function<Variant()>& currentNode);
    // A click on the _Select title: forgets the anchor and clears the marks; true when there were
    // none, for the frame to walk every row into appendIfAllowed (select all).
    bool titleClick();

    // Marks an id unless it is marked already or canSelect refuses it.
    void appendIfAllowed(const Variant& nodeID);
    // Removes an id that is marked, else marks it when canSelect allows.
    void toggle(const Variant& nodeID);
    void clear() { m_nodes.Clear(); }
    // The marks become `current` alone, unasked (the row current as multi-selection is switched
    // on); none for Null.
    void startWith(const Variant& current);
    // After a reload, from the last id to the first: drops each id that `located` does not find
    // and, of those it finds, each that canSelect refuses.
    void prune(const std::function<bool(const Variant& nodeID)>& located);

private:
    bool canSelect(const Variant& nodeID) const;

    CanSelect m_canSelect;
    TVariantList m_nodes;
    int m_anchor = -1;
};
