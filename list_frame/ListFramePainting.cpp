/*
 * Colours and draws the grid's cells. One handler chooses the background, font colour and bold
 * type from the row's state; the other fills the cell and draws a check box, the record number or
 * the column's text. Row keys come from ActiveNodeID, which follows the record being painted and
 * not the cursor.
 */
#include "data/TDataSet.h"
#include "grid/GridCellDrawing.h"
#include "grid/TDBGridEh.h"
#include "list_frame/Base_ListFrame.h"
#include "list_frame/ListSelection.h"
#include "shared/SharedSettings.h"

#include <QPainter>
#include <QPalette>

using namespace Qt::StringLiterals;

namespace {

// The colours of one paint. They come from the host's shared block, read anew for every cell so
// that a change by the host shows at the next repaint. Without the block's colours the grid's own
// palette stands in: an unwritten block would paint every cell black.
struct CellColors {
    // cellColors fills these fields by position, so a change in their order must be made in both
    // of its lists too.
    QColor back;
    QColor evenRow;
    QColor selected;
    QColor font;
    QColor selectedFont;
    QColor pendingFont;
};

CellColors cellColors(const QPalette& palette)
{
    if (SharedSettingsHoldGridColors())
        return {GridBackColor(),   GridEvenRowColor(), GridSelectedColor(),
                QColor(Qt::black), QColor(Qt::black),  GridPendingFontColor()};
    return {palette.color(QPalette::Base),
            palette.color(QPalette::AlternateBase),
            palette.color(QPalette::Highlight),
            palette.color(QPalette::Text),
            palette.color(QPalette::HighlightedText),
            palette.color(QPalette::Link)};
}

// Every state but "复核" (1) waits for verification.
bool isPendingState(int state)
{
    // States 0 and 2 to 5 are pending; negative ones and those above 5 are not.
    return state != 1 && state >= 0 && state <= 5;
}

bool isSerialNumberColumn(const TColumnEh& column)
{
    return column.FieldName().compare(u"_SerialNO", Qt::CaseInsensitive) == 0;
}

} // namespace

bool TBaseListFrame::isPaintedRowHighlighted(TGridDrawState state) const
{
    // In multi-select mode the grid's own selected flag is ignored, so the cursor's row is
    // highlighted only if its node is selected. The empty test comes first to spare reading a key
    // for every cell.
    if (m_MultiSelect)
        return m_selection && !m_selection->isEmpty() && m_selection->contains(ActiveNodeID());
    const TDataSet* dataSet = openDataSet();
    return state.testFlag(gdSelected) && dataSet != nullptr && !dataSet->IsEmpty();
}

void TBaseListFrame::DBGridEh1GetCellParams(QObject*, TColumnEh* Column, QFont& AFont, QColor& AFontColor,
                                            QColor& Background, TGridDrawState State)
{
    const CellColors colors = cellColors(DBGridEh1->palette());
    const TDataSet* dataSet = openDataSet();
    const bool highlighted = isPaintedRowHighlighted(State);
    // The order matters: base colours first, then highlight or stripe, and the pending font colour
    // last, so that it shows on highlighted rows too.
    Background = colors.back;
    AFontColor = colors.font;
    if (highlighted) {
        Background = colors.selected;
        AFontColor = colors.selectedFont;
        if (Column != nullptr && isSerialNumberColumn(*Column))
            AFont.setBold(true);
    } else if (dataSet != nullptr && DBGridEh1->PaintingRecNo() % 2 == 0) {
        // Records 2, 4, 6 and so on get the stripe, unless highlighted.
        Background = colors.evenRow;
    }
    if (m_VerifyEnabled && dataSet != nullptr) {
        // A dataset without a "state" field keeps the colours chosen above.
        if (const TField* state = dataSet->FindField(u"state"_s); state && isPendingState(state->AsInteger()))
            AFontColor = colors.pendingFont;
    }
}

bool TBaseListFrame::isPaintedCheckBoxEnabled(const TColumnEh& column) const
{
    // The owner is asked only about the "_Select" boxes in multi-select mode; other check boxes
    // are drawn enabled.
    if (column.FieldName() != u"_Select" || !m_MultiSelect || !m_OnCanSelect)
        return true;
    return ownerAllows(ActiveNodeID());
}

void TBaseListFrame::DBGridEh1DrawColumnCell(QObject*, const QRect& Rect, int, TColumnEh* Column,
                                             TGridDrawState)
{
    QPainter* canvas = DBGridEh1->Canvas();
    if (canvas == nullptr || Column == nullptr)
        return;
    // The frame keeps this object between cells, so background, font and font colour are set anew
    // before the column adjusts them; otherwise the last cell's values would carry over.
    TColCellParamsEh& params = *FCellParams;
    params.Background = canvas->brush().color();
    params.Font = canvas->font();
    params.FontColor = canvas->pen().color();
    Column->GetColCellParams(false, params);
    // The fill has to precede the drawing, or it would cover the box or text.
    canvas->fillRect(Rect, canvas->brush());
    if (Column->Checkboxes()) {
        DrawCheckBoxEh(*canvas, Rect, params.CheckState, isPaintedCheckBoxEnabled(*Column),
                       DBGridEh1->Flat());
        return;
    }
    QString text = params.Text;
    if (isSerialNumberColumn(*Column)) {
        const int recNo = DBGridEh1->PaintingRecNo();
        // The number is the record's position in the dataset, not a stored value; without a
        // painted record the cell stays blank.
        text = recNo > 0 ? QString::number(recNo) : QString();
    }
    drawCellText(*canvas, Rect, text, Column->Alignment(), Column->WordWrap(), DBGridEh1->Flat());
}
