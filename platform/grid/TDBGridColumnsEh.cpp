/*
 * Keeps the column list and the grid in step: each change to the list is made between a begin and
 * an end call on the grid. Changes made from outside go through customize(), which stops the
 * columns from counting as default. rebuildDefault() sets m_rebuilding so that the changes it
 * causes itself neither reach the grid nor alter the state.
 */
#include "grid/TDBGridColumnsEh.h"

#include "grid/private/TDBGridEhPrivate.h"

#include <QStringList>
#include <algorithm>

TDBGridColumnsEh::~TDBGridColumnsEh() = default;

TDBGridEh* TDBGridColumnsEh::Grid() const
{
    return &m_grid.q;
}

TColumnEh* TDBGridColumnsEh::Items(int index) const
{
    return index >= 0 && index < Count() ? m_columns[std::size_t(index)].get() : nullptr;
}

TColumnEh* TDBGridColumnsEh::Add()
{
    return Insert(Count());
}

TColumnEh* TDBGridColumnsEh::Insert(int index)
{
    customize();
    index = std::clamp(index, 0, Count());
    m_grid.beginColumnInsert(index);
    // The constructor is private to TColumnEh's friends, so std::make_unique could not call it.
    auto* column = new TColumnEh(*this);
    m_columns.insert(m_columns.begin() + index, std::unique_ptr<TColumnEh>(column));
    m_grid.endColumnInsert();
    return column;
}

void TDBGridColumnsEh::Delete(int index)
{
    // Checked before customize(), so a call that deletes nothing leaves default columns default;
    // Clear() customizes even an empty list.
    if (index < 0 || index >= Count())
        return;
    customize();
    m_grid.beginColumnRemove(index);
    m_columns.erase(m_columns.begin() + index);
    m_grid.endColumnRemove();
}

void TDBGridColumnsEh::Move(int from, int to)
{
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
        return;
    customize();
    m_grid.beginColumnsReset();
    std::unique_ptr<TColumnEh> column = std::move(m_columns[std::size_t(from)]);
    m_columns.erase(m_columns.begin() + from);
    // The target is the index in the finished list: moving 0 to 2 in A B C D leaves B C D after
    // the erase, then gives B C A D. The column object itself stays put, so pointers to it remain
    // valid.
    m_columns.insert(m_columns.begin() + to, std::move(column));
    m_grid.endColumnsReset();
}

void TDBGridColumnsEh::Clear()
{
    customize();
    m_grid.beginColumnsReset();
    m_columns.clear();
    m_grid.endColumnsReset();
}

int TDBGridColumnsEh::IndexOf(const TColumnEh* column) const
{
    const auto found = std::find_if(m_columns.begin(), m_columns.end(),
                                    [column](const auto& item) { return item.get() == column; });
    return found == m_columns.end() ? -1 : int(found - m_columns.begin());
}

TColumnEh* TDBGridColumnsEh::FindByFieldName(QStringView fieldName) const
{
    const auto found = std::find_if(m_columns.begin(), m_columns.end(), [fieldName](const auto& item) {
        return fieldName.compare(item->FieldName(), Qt::CaseInsensitive) == 0;
    });
    return found == m_columns.end() ? nullptr : found->get();
}

void TDBGridColumnsEh::setState(TDBGridColumnsState state)
{
    // Setting csDefault again while already default does not rebuild. Switching to csCustomized
    // keeps the present columns.
    if (state == m_state)
        return;
    m_state = state;
    if (state == csDefault) {
        m_grid.beginColumnsReset();
        rebuildDefault(m_grid.fieldNames());
        m_grid.endColumnsReset();
    }
}

void TDBGridColumnsEh::columnChanged(TColumnEh& column, TColumnEh::Change change)
{
    if (m_rebuilding)
        return;
    customize();
    m_grid.columnChanged(column, change);
}

void TDBGridColumnsEh::customize()
{
    if (!m_rebuilding)
        m_state = csCustomized;
}

// Destroys the present columns, so pointers to them end here. It does not notify the grid; the
// caller brackets it with the reset calls, as setState() does.
void TDBGridColumnsEh::rebuildDefault(const QStringList& fieldNames)
{
    m_rebuilding = true;
    m_columns.clear();
    for (const QString& name : fieldNames) {
        auto* column = new TColumnEh(*this);
        m_columns.push_back(std::unique_ptr<TColumnEh>(column));
        // Reports a change through columnChanged(), which m_rebuilding makes it ignore; otherwise
        // the new default columns would at once become customized.
        column->SetFieldName(name);
    }
    m_rebuilding = false;
}
