/*
 * Supplies the rows of a TDataSet from a Recordset by forwarding each source hook to m_recordset,
 * the only state kept here. openSource() checks that the recordset exists and is open; the later
 * hooks use it unchecked and rely on the base class calling them only after a successful open.
 * Changes that rebuild the visible rows, a new recordset or a new sort, go through the base class
 * so that edits and notifications are handled there.
 */
#include "data/TADODataSet.h"

#include "data/DataErrors.h"

using namespace Qt::StringLiterals;

TADODataSet::TADODataSet(QObject* parent) : TDataSet(parent) {}

TADODataSet::~TADODataSet() = default;

void TADODataSet::SetRecordset(RecordsetPtr recordset)
{
    // Stored first because reopen() reaches openSource(), which reads it. If that throws, the new
    // recordset stays attached and the dataset ends up closed.
    m_recordset = std::move(recordset);
    reopen(m_recordset != nullptr);
}

QString TADODataSet::Sort() const
{
    return m_recordset ? m_recordset->sort() : QString();
}

void TADODataSet::SetSort(const QString& sort)
{
    if (!m_recordset)
        raiseError(u"Cannot sort: there is no recordset"_s);
    if (!Active()) {
        m_recordset->setSort(sort);
        return;
    }
    // Settling the edit comes first, as a post writes to the recordset's current row. If the post
    // or the sort throws, viewChanged() is not reached and no "dataset changed" goes out.
    prepareViewChange();
    m_recordset->setSort(sort);
    viewChanged();
}

std::vector<FieldDef> TADODataSet::openSource()
{
    if (!m_recordset)
        raiseError(u"Cannot open: there is no recordset"_s);
    if (!m_recordset->isOpen())
        raiseError(u"Cannot open: the recordset is not open"_s);
    std::vector<FieldDef> columns;
    columns.reserve(std::size_t(m_recordset->fieldCount()));
    for (int i = 0; i < m_recordset->fieldCount(); ++i)
        columns.push_back(m_recordset->fieldDef(i));
    return columns;
}

int TADODataSet::sourceRecordCount() const
{
    return m_recordset->recordCount();
}

int TADODataSet::sourcePosition() const
{
    return m_recordset->absolutePosition();
}

void TADODataSet::moveSource(int position)
{
    m_recordset->setAbsolutePosition(position);
}

Variant TADODataSet::sourceValue(int position, int column) const
{
    return m_recordset->valueAt(position, column);
}

void TADODataSet::writeSourceValues(const std::vector<std::pair<int, Variant>>& values)
{
    m_recordset->setValues(values);
}

void TADODataSet::appendSourceRow(const std::vector<std::pair<int, Variant>>& values)
{
    // addNew() stays outside the try: if it throws, there is no added row for deleteCurrent() to
    // remove. A previous position of 0 means no row was current, so there is nothing to go back
    // to.
    const int previous = m_recordset->absolutePosition();
    m_recordset->addNew();
    try {
        m_recordset->setValues(values);
    } catch (...) {
        // The row of NULLs must not outlive a record that did not post.
        m_recordset->deleteCurrent();
        if (previous > 0)
            m_recordset->setAbsolutePosition(previous);
        throw;
    }
}

void TADODataSet::deleteSourceRow()
{
    m_recordset->deleteCurrent();
}

// The type needs its leading :: because the Recordset() accessor hides that name inside this
// class.
int TADODataSet::findSourceRow(const std::vector<int>& columns, const std::vector<Variant>& values,
                               TLocateOptions options) const
{
    ::Recordset::FindOptions findOptions;
    findOptions.caseInsensitive = options.testFlag(loCaseInsensitive);
    findOptions.partialKey = options.testFlag(loPartialKey);
    return m_recordset->find(columns, values, findOptions);
}

void TADODataSet::applySourceFilter(const QString& criteria)
{
    // Re-applying an empty filter to an unfiltered recordset would only cost a pass over the rows.
    if (criteria.isEmpty() && m_recordset->filter().isEmpty()) {
        // Without setFilter() the move to the first row has to be made here; the base class sets
        // Bof straight afterwards and counts on it.
        if (m_recordset->recordCount() > 0)
            m_recordset->moveFirst();
        return;
    }
    // An empty text arrives here when the recordset still has a filter, so opening a dataset with
    // Filtered off clears a filter set on the recordset beforehand.
    m_recordset->setFilter(criteria);
}

bool TADODataSet::sourceReadOnly() const
{
    return m_recordset->isReadOnly();
}
