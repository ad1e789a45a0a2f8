#include "account_settings/AccountCellGeometry.h"
#include "account_settings/AccountView.h"
#include "account_settings/CopyComparison.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "data/DataSetScopes.h"
#include "data/TADODataSet.h"
#include "grid/MouseCaptureScope.h"
#include "grid/TDBGridEh.h"
#include "ui/TImageList.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

const QString AccountTitle = u"科目"_s;

// Glyph indexes: a folder for an account with children (none at the top level, whose index lies
// outside the list), a filled or an outlined document for one without.
constexpr int GlyphExpanded = 0;
constexpr int GlyphSelectedLeaf = 1;
constexpr int GlyphLeaf = 2;
constexpr int GlyphCollapsed = 3;
constexpr int GlyphTopLevel = 4;

int glyphIndex(int leaf, int level, bool expanded, bool selected)
{
    if (leaf == 0) {
        if (level == 0)
            return GlyphTopLevel;
        return expanded ? GlyphExpanded : GlyphCollapsed;
    }
    if (leaf == 1)
        return selected ? GlyphSelectedLeaf : GlyphLeaf;
    return leaf;
}

void drawExpander(QPainter& painter, const QRect& box, bool expanded)
{
    // A white box, so that the sign stays readable on the highlight of the selected row.
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.setBrush(Qt::white);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    const int middleY = box.top() + box.height() / 2;
    const int middleX = box.left() + box.width() / 2;
    painter.drawLine(box.left() + 2, middleY, box.right() - 2, middleY);
    if (!expanded)
        painter.drawLine(middleX, box.top() + 2, middleX, box.bottom() - 2);
}

// The current cell's frame while the grid has the focus, where the keys act: dotted in the
// text's colour, so that it shows on the highlight and on a plain cell alike.
void drawFocusFrame(QPainter& painter, const QRect& cell, const QColor& textColor)
{
    painter.setPen(QPen(textColor, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
}

} // namespace

void TFramZEPLO_PLUS_List::CrashAccountItems_yfhDBGridEh1DrawColumnCell(QObject*, const QRect& Rect,
                                                                        int DataCol, TColumnEh* Column,
                                                                        TGridDrawState State)
{
    drawCell(TAccountTable::Verified, Rect, DataCol, Column, State);
}

void TFramZEPLO_PLUS_List::CrashAccountItems_wfhDBGridEh1DrawColumnCell(QObject*, const QRect& Rect,
                                                                        int DataCol, TColumnEh* Column,
                                                                        TGridDrawState State)
{
    drawCell(TAccountTable::Unverified, Rect, DataCol, Column, State);
}

void TFramZEPLO_PLUS_List::drawCell(TAccountTable table, const QRect& rect, int dataCol, TColumnEh* column,
                                    TGridDrawState state)
{
    TDBGridEh& grid = *ItemsFrame(table)->DBGridEh1;
    const QColor textColor = grid.Canvas()->pen().color(); // the cell's, before drawing changes it
    if (column->Title().Caption() != AccountTitle || !hasRows(DataSetOf(table)))
        grid.DefaultDrawColumnCell(rect, dataCol, column, state);
    else
        drawAccountCell(table, rect, state);
    if (state.testFlag(gdFocused))
        drawFocusFrame(*grid.Canvas(), rect, textColor);
}

void TFramZEPLO_PLUS_List::drawAccountCell(TAccountTable table, const QRect& rect, TGridDrawState state)
{
    const TADODataSet& dataSet = *DataSetOf(table);
    QPainter& canvas = *ItemsFrame(table)->DBGridEh1->Canvas();
    const QString text =
        dataSet.FieldByName(u"VC_CODE")->AsString() + u'_' + dataSet.FieldByName(u"VC_Name")->AsString();
    const int level = dataSet.FieldByName(u"L_Level")->AsInteger();
    const int leaf = dataSet.FieldByName(u"L_Leaf")->AsInteger();
    // The changes-only view shows the children that differ under every account it shows.
    const bool expanded = m_changesOnly || dataSet.FieldByName(u"B_Expand")->AsBoolean();
    const bool marked = (table == TAccountTable::Unverified || FVerify == 1) && differsFromOther(table);
    const AccountCellGeometry geometry(rect, level);

    canvas.fillRect(rect, canvas.brush());
    if (marked)
        canvas.setPen(QColor(Qt::blue));
    // The baseline is placed from the cell font's own ascent and descent: a laid-out line takes
    // the taller ascent of the fallback font that draws the Chinese name, which pushed the
    // underscore below the row.
    const QFontMetrics metrics = canvas.fontMetrics();
    canvas.drawText(
        QPoint(geometry.textArea().left(), geometry.textBaseline(metrics.ascent(), metrics.descent())), text);

    const int glyph = glyphIndex(leaf, level, expanded, state.testFlag(gdSelected));
    if (glyph >= 0 && glyph < ImageList_PortType->Count()) {
        const QPoint glyphAt = geometry.glyphTopLeft();
        ImageList_PortType->Draw(canvas, glyphAt.x(), glyphAt.y(), glyph);
    }
    if (leaf == 0)
        drawExpander(canvas, geometry.expanderBox(), expanded);
}

bool TFramZEPLO_PLUS_List::differsFromOther(TAccountTable table) const
{
    const TADODataSet& dataSet = *DataSetOf(table);
    return CopyComparison::differs(AllRows(otherTable(table)), dataSet.FieldByName(u"VC_CODE")->Value(),
                                   dataSet.FieldByName(u"XZTMP")->Value(),
                                   dataSet.FieldByName(u"XSTMP")->Value());
}

void TFramZEPLO_PLUS_List::CrashAccountItems_yfhDBGridEh1CellClick(TColumnEh*)
{
    cellClick(TAccountTable::Verified);
}

void TFramZEPLO_PLUS_List::CrashAccountItems_wfhDBGridEh1CellClick(TColumnEh*)
{
    cellClick(TAccountTable::Unverified);
}

void TFramZEPLO_PLUS_List::cellClick(TAccountTable table)
{
    if (!hasRows(DataSetOf(table)))
        return;
    const ClickedCell clicked = clickedCell(table);
    clickExpander(table, clicked);
    clickSwitches(table, clicked);
}

TFramZEPLO_PLUS_List::ClickedCell TFramZEPLO_PLUS_List::clickedCell(TAccountTable table) const
{
    const TDBGridEh& grid = *ItemsFrame(table)->DBGridEh1;
    ClickedCell clicked;
    clicked.mouse = grid.lastMousePos();
    clicked.cell = grid.MouseCoord(clicked.mouse.x(), clicked.mouse.y());
    if (const TColumnEh* column = grid.Columns().Items(clicked.cell.X - grid.IndicatorOffset()))
        clicked.title = column->Title().Caption();
    return clicked;
}

void TFramZEPLO_PLUS_List::clickExpander(TAccountTable table, const ClickedCell& clicked)
{
    if (m_changesOnly || clicked.cell.X < 0 || clicked.cell.Y <= 0 || clicked.title != AccountTitle)
        return;
    const TADODataSet* dataSet = DataSetOf(table);
    // The click area follows the box as drawn at the row's height (AccountCellGeometry).
    const AccountCellGeometry geometry(ItemsFrame(table)->DBGridEh1->CellRect(clicked.cell.X, clicked.cell.Y),
                                       dataSet->FieldByName(u"L_Level")->AsInteger());
    if (geometry.hitsExpander(clicked.mouse) && dataSet->FieldByName(u"L_Leaf")->AsInteger() == 0)
        SetNodeExpanded(table, !dataSet->FieldByName(u"B_Expand")->AsBoolean());
}

void TFramZEPLO_PLUS_List::SetNodeExpanded(TAccountTable table, bool Value)
{
    TADODataSet* dataSet = DataSetOf(table);
    if (!hasRows(dataSet) || dataSet->FieldByName(u"L_Leaf")->AsInteger() != 0 ||
        dataSet->FieldByName(u"B_Expand")->AsBoolean() == Value)
        return;
    TDBGridEh* grid = ItemsFrame(table)->DBGridEh1;
    const int shownBefore = dataSet->RecordCount();
    {
        const MouseCaptureScope capture(grid);
        const DisableControlsScope suspended(dataSet);
        ViewRestoreScope view(*dataSet);
        // Written behind the dataset (AccountTree), which shows the change when its view is restored.
        treeOf(table)->setExpanded(dataSet->FieldByName(u"vc_code")->AsString(), Value);
        view.restore();
    }
    // The children follow their account in code order: an account expanded at the bottom of the
    // view brings them into it.
    if (Value && dataSet->RecordCount() > shownBefore)
        grid->scrollRecordsIntoView(dataSet->RecNo(),
                                    dataSet->RecNo() + dataSet->RecordCount() - shownBefore);
}

void TFramZEPLO_PLUS_List::SetChildrenVisible(TAccountTable table, const QString& Code, bool Value)
{
    if (AccountTree* tree = treeOf(table))
        tree->setChildrenVisible(Code, Value);
}

AccountTree* TFramZEPLO_PLUS_List::treeOf(TAccountTable table)
{
    TableState& state = stateOf(table);
    const RecordsetPtr& rows = state.dataSet->Recordset();
    if (!rows) {
        state.tree.reset();
        state.treeRows.reset();
        return nullptr;
    }
    if (state.treeRows.lock() != rows) {
        state.tree.emplace(*rows);
        state.treeRows = rows;
    }
    return &*state.tree;
}
