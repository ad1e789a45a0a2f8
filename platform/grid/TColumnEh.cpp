/*
 * Columns and their titles hold display settings and read the cell values they show from the
 * dataset on demand. A setter stores its value and reports through changed() to the owning
 * collection what kind of change it was: layout, title or cells. The readers start from Field(),
 * looked up again on each call, so what they return depends on which record is active at that
 * moment. For drawing, FillColCellParams gathers text, check state and alignment, and
 * GetColCellParams then hands them to the column's handler.
 */
#include "grid/TColumnEh.h"

#include "core/Exception.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "grid/TDBGridColumnsEh.h"
#include "grid/TDBGridEh.h"

#include <algorithm>

namespace {

// Decides the default alignment of a column's cells: a type not listed here aligns left.
bool isNumber(TFieldType type)
{
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
    case ftAutoInc:
        return true;
    default:
        return false;
    }
}

} // namespace

QString TColumnTitleEh::Caption() const
{
    return m_captionAssigned ? m_caption : m_column.FieldName();
}

void TColumnTitleEh::SetCaption(const QString& caption)
{
    // The flag is tested too, so that assigning an empty caption to a fresh title still counts and
    // blanks it instead of leaving the field name.
    if (m_captionAssigned && caption == m_caption)
        return;
    m_caption = caption;
    m_captionAssigned = true;
    m_column.changed(TColumnEh::Change::Title);
}

void TColumnTitleEh::SetAlignment(Qt::Alignment alignment)
{
    // Vertical flags are dropped before the comparison, so AlignRight with AlignVCenter equals a
    // stored AlignRight.
    alignment &= Qt::AlignHorizontal_Mask;
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    m_column.changed(TColumnEh::Change::Title);
}

void TColumnTitleEh::SetSortMarker(TSortMarkerEh marker)
{
    if (marker == m_sortMarker)
        return;
    m_sortMarker = marker;
    m_column.changed(TColumnEh::Change::Title);
}

TDBGridEh* TColumnEh::Grid() const
{
    return m_owner.Grid();
}

int TColumnEh::Index() const
{
    return m_owner.IndexOf(this);
}

void TColumnEh::SetIndex(int index)
{
    m_owner.Move(Index(), index);
}

void TColumnEh::SetFieldName(const QString& name)
{
    if (name == m_fieldName)
        return;
    m_fieldName = name;
    changed(Change::Cells);
    // A title without its own caption shows the field name, so it changes along with the cells.
    if (!m_title.m_captionAssigned)
        changed(Change::Title);
}

TField* TColumnEh::Field() const
{
    const TDataSource* source = Grid()->DataSource();
    const TDataSet* dataSet = source ? source->DataSet() : nullptr;
    if (!dataSet || !dataSet->Active() || m_fieldName.isEmpty())
        return nullptr;
    return dataSet->FindField(m_fieldName);
}

void TColumnEh::SetWidth(int width)
{
    width = std::max(width, m_minWidth);
    // Applied after the minimum, so the maximum wins when they conflict: with limits 100 and 50, a
    // width of 80 becomes 100, then 50.
    if (m_maxWidth > 0)
        width = std::min(width, m_maxWidth);
    width = std::clamp(width, 0, MaxColumnWidth);
    if (width == m_width)
        return;
    m_width = width;
    changed(Change::Layout);
}

void TColumnEh::SetMinWidth(int width)
{
    m_minWidth = std::clamp(width, 0, MaxColumnWidth);
    // Brings the current width within the new limit; loosening a limit later does not restore the
    // earlier width.
    SetWidth(m_width);
    changed(Change::Layout);
}

void TColumnEh::SetMaxWidth(int width)
{
    m_maxWidth = std::clamp(width, 0, MaxColumnWidth);
    SetWidth(m_width);
    changed(Change::Layout);
}

void TColumnEh::SetAutoFitColWidth(bool autoFit)
{
    if (autoFit == m_autoFitColWidth)
        return;
    m_autoFitColWidth = autoFit;
    changed(Change::Layout);
}

void TColumnEh::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    changed(Change::Layout);
}

void TColumnEh::SetCheckboxes(bool checkboxes)
{
    if (checkboxes == m_checkboxes)
        return;
    m_checkboxes = checkboxes;
    changed(Change::Cells);
}

void TColumnEh::SetPickList(const QStringList& items)
{
    m_pickList = items;
    changed(Change::Cells);
}

void TColumnEh::SetKeyList(const QStringList& items)
{
    m_keyList = items;
    changed(Change::Cells);
}

Qt::Alignment TColumnEh::Alignment() const
{
    if (m_alignmentAssigned)
        return m_alignment;
    const TField* field = Field();
    return field && isNumber(field->DataType()) ? Qt::AlignRight : Qt::AlignLeft;
}

void TColumnEh::SetAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    // Set even when the value is unchanged, so that assigning left to a numeric column overrides
    // its default right alignment.
    m_alignmentAssigned = true;
    changed(Change::Cells);
}

void TColumnEh::SetWordWrap(bool wordWrap)
{
    if (wordWrap == m_wordWrap)
        return;
    m_wordWrap = wordWrap;
    changed(Change::Cells);
}

QString TColumnEh::storedText() const
{
    const TField* field = Field();
    return field ? field->AsString() : QString();
}

QString TColumnEh::DisplayText() const
{
    const QString stored = storedText();
    if (!m_keyList.isEmpty()) {
        const qsizetype key = m_keyList.indexOf(stored);
        // The lists may differ in length: with keys "1", "0" and the single pick text "Yes", a
        // stored "0" has index 1 and shows as "0".
        if (key >= 0 && key < m_pickList.size())
            return m_pickList[key];
    }
    return stored;
}

TCheckBoxState TColumnEh::CheckState() const
{
    const TField* field = Field();
    if (!field)
        return cbUnchecked;
    // Tested before the key list, so NULL is grayed even if a key is an empty string.
    if (field->IsNull())
        return cbGrayed;
    if (!m_keyList.isEmpty()) {
        const QString stored = field->AsString();
        if (stored == m_keyList[0])
            return cbChecked;
        return m_keyList.size() > 1 && stored == m_keyList[1] ? cbUnchecked : cbGrayed;
    }
    try {
        return field->Value().toBool() ? cbChecked : cbUnchecked;
    } catch (const Exception&) {
        return cbGrayed; // a text that reads as no truth value
    }
}

Variant TColumnEh::toggledValue() const
{
    if (!Field())
        return {};
    // With keys "Y" and "N", "Y" gives "N", while "N", NULL or any other value gives "Y". With one
    // key, unchecking gives null, which then reads as grayed.
    const bool check = CheckState() != cbChecked;
    if (m_keyList.isEmpty())
        return Variant(check);
    if (check)
        return Variant(m_keyList[0]);
    return m_keyList.size() > 1 ? Variant(m_keyList[1]) : Variant();
}

void TColumnEh::FillColCellParams(TColCellParamsEh& Params) const
{
    Params.Text = DisplayText();
    Params.CheckState = m_checkboxes ? CheckState() : cbUnchecked;
    // A check box is centred whatever alignment the column was assigned.
    Params.Alignment = m_checkboxes ? Qt::AlignHCenter : Alignment();
}

void TColumnEh::GetColCellParams(bool EditMode, TColCellParamsEh& Params)
{
    // Filled first, so the handler sees the defaults and its changes have the last word.
    FillColCellParams(Params);
    if (OnGetCellParams)
        OnGetCellParams(this, EditMode, Params);
}

void TColumnEh::changed(Change change)
{
    m_owner.columnChanged(*this, change);
}
