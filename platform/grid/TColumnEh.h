#pragma once

#include "core/Variant.h"
#include "grid/GridTypes.h"

#include <QString>
#include <QStringList>

class TColumnEh;
class TDBGridColumnsEh;
class TDBGridEh;
class TField;

// The title cell of a column. Caption reads as the column's field name until one is assigned.
class TColumnTitleEh {
public:
    QString Caption() const;
    void SetCaption(const QString& caption);
    Qt::Alignment Alignment() const { return m_alignment; } // horizontal; left by default
    void SetAlignment(Qt::Alignment alignment);
    TSortMarkerEh SortMarker() const { return m_sortMarker; }
    void SetSortMarker(TSortMarkerEh marker);

private:
    friend class TColumnEh;
    explicit TColumnTitleEh(TColumnEh& column) : m_column(column) {}

    TColumnEh& m_column;
    QString m_caption;
    bool m_captionAssigned = false;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    TSortMarkerEh m_sortMarker = smNoneEh;
};

// A column of a TDBGridEh: which field it shows and how. Owned by the grid's Columns; a column
// pointer stays valid until the column is deleted from them (or, for the columns the grid makes
// itself while Columns are in their default state, until the next dataset change).
//
// Cells read the dataset's active record: while the grid paints, that is the record being
// painted; otherwise the current record. A column whose field the dataset lacks (or a grid
// without an open dataset) shows empty, unchecked cells; owners fill such columns from their
// OnGetCellParams handler.
class TColumnEh {
public:
    TColumnEh(const TColumnEh&) = delete;
    TColumnEh& operator=(const TColumnEh&) = delete;

    TDBGridEh* Grid() const;
    int Index() const;        // position in Columns
    void SetIndex(int index); // moves the column; an index outside Columns is ignored

    const QString& FieldName() const { return m_fieldName; }
    void SetFieldName(const QString& name);
    TField* Field() const; // the field named FieldName (ignoring case), nullptr when none

    TColumnTitleEh& Title() { return m_title; }
    const TColumnTitleEh& Title() const { return m_title; }

    // Width in pixels without the grid line; kept within MinWidth and MaxWidth (0: no maximum),
    // and never above MaxColumnWidth, wider than any screen, so that the grid's sums of widths
    // stay far within an int. The limits are held to 0 to MaxColumnWidth as well.
    static constexpr int MaxColumnWidth = 32767;
    int Width() const { return m_width; }
    void SetWidth(int width);
    int MinWidth() const { return m_minWidth; }
    void SetMinWidth(int width);
    int MaxWidth() const { return m_maxWidth; }
    void SetMaxWidth(int width);
    // Whether the column shares the grid's width while the grid's AutoFitColWidths is on.
    bool AutoFitColWidth() const { return m_autoFitColWidth; }
    void SetAutoFitColWidth(bool autoFit);

    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);

    // A check box per cell: ticked for a true Boolean field, or, with a KeyList, when the value
    // reads as KeyList[0] (KeyList[1] is the unchecked value; other values and NULL are grayed).
    bool Checkboxes() const { return m_checkboxes; }
    void SetCheckboxes(bool checkboxes);

    // With both lists, a cell whose value reads as KeyList[i] shows PickList[i]; a value not in
    // KeyList shows as stored.
    const QStringList& PickList() const { return m_pickList; }
    void SetPickList(const QStringList& items);
    const QStringList& KeyList() const { return m_keyList; }
    void SetKeyList(const QStringList& items);

    // Horizontal alignment of the cells; until assigned, numbers align right and the rest left.
    Qt::Alignment Alignment() const;
    void SetAlignment(Qt::Alignment alignment);
    bool WordWrap() const { return m_wordWrap; } // wrap at word boundaries from the top
    void SetWordWrap(bool wordWrap);

    // The cell of the active record.
    QString DisplayText() const;
    TCheckBoxState CheckState() const;
    // The value a click on the check box of the active record writes: the opposite of the
    // current state (a grayed box becomes checked). Null when the column has no field.
    Variant toggledValue() const;

    // Fills Text, CheckState and Alignment for the active record and leaves Background, Font
    // and FontColor as the caller set them; GetColCellParams then lets OnGetCellParams adjust
    // everything.
    void FillColCellParams(TColCellParamsEh& Params) const;
    void GetColCellParams(bool EditMode, TColCellParamsEh& Params);
    TColCellParamsEhEvent OnGetCellParams;

    // What a change of a column affects, for its grid.
    enum class Change { Layout, Title, Cells };

private:
    friend class TDBGridColumnsEh;
    friend class TColumnTitleEh;
    explicit TColumnEh(TDBGridColumnsEh& owner) : m_owner(owner), m_title(*this) {}

    void changed(Change change);
    QString storedText() const;

    TDBGridColumnsEh& m_owner;
    QString m_fieldName;
    TColumnTitleEh m_title;
    int m_width = 64;
    int m_minWidth = 0;
    int m_maxWidth = 0;
    bool m_autoFitColWidth = true;
    bool m_visible = true;
    bool m_checkboxes = false;
    QStringList m_pickList;
    QStringList m_keyList;
    Qt::Alignment m_alignment;
    bool m_alignmentAssigned = false;
    bool m_wordWrap = false;
};
