/*
 * Drives a dataset through its inactive, browse, edit and insert states on top of the source
 * hooks. openFields() builds definitions and fields and clearFields() tears them down; both leave
 * the notices to their callers. Cursor moves first settle an edit through checkBrowseMode(), then
 * go through moveTo() and set the Bof and Eof flags. Edited values wait in m_editBuffer as column
 * and value pairs until Post() hands them to the source. Listeners are reached through notify(),
 * which drops notices while controls are disabled or a record scope is active.
 */
#include "data/TDataSet.h"

#include "data/DataErrors.h"
#include "data/TDataSource.h"

#include <algorithm>

using namespace Qt::StringLiterals;

TDataSet::TDataSet(QObject* parent) : QObject(parent), m_fieldDefs(*this) {}

TDataSet::~TDataSet()
{
    // Moving the list out leaves m_sources empty, so a detachSource() call during the walk could
    // not disturb the loop.
    const std::vector<TDataSource*> sources = std::move(m_sources);
    for (TDataSource* source : sources)
        source->forgetDataSet();
}

void TDataSet::SetActive(bool active)
{
    if (active)
        Open();
    else
        Close();
}

void TDataSet::Open()
{
    if (Active())
        return;
    // A failure throws before the first notice, so listeners hear nothing of an open that did not
    // succeed. That includes a stored filter text the source rejects.
    openFields();
    notify(Notice::ActiveChanged);
    notify(Notice::StateChanged);
    notify(Notice::DataSetChanged);
}

void TDataSet::Close()
{
    if (!Active())
        return;
    clearFields();
    notify(Notice::ActiveChanged);
    notify(Notice::StateChanged);
}

// Swaps the source under an open dataset without announcing a close and an open. Without a source,
// or on a closed dataset, it is a plain Close() or Open() with their own notices.
void TDataSet::reopen(bool hasSource)
{
    if (!hasSource || !Active()) {
        hasSource ? Open() : Close();
        return;
    }
    const bool wasEditing = m_state != dsBrowse;
    clearFields();
    try {
        openFields();
    } catch (...) {
        // The dataset was open before and clearFields() has left it inactive, so listeners must
        // learn of the close before the error travels on.
        notify(Notice::ActiveChanged);
        notify(Notice::StateChanged);
        throw;
    }
    // From browse the state ends where it began, so "state changed" is sent only when an edit or
    // insert was dropped.
    if (wasEditing)
        notify(Notice::StateChanged);
    notify(Notice::DataSetChanged);
}

void TDataSet::openFields()
{
    try {
        const std::vector<FieldDef> columns = openSource();
        m_fieldDefs.m_defs.reserve(columns.size());
        for (std::size_t i = 0; i < columns.size(); ++i)
            m_fieldDefs.m_defs.emplace_back(columns[i], int(i));
        // Fields refer to their definitions: the list is complete before the first field is made.
        for (const TFieldDef& def : m_fieldDefs.m_defs) {
            // Hidden columns keep a definition but get no field. For columns A, hidden B and C the
            // definitions are numbered 0, 1 and 2, while the fields of A and C are made with 0 and
            // 1, their places in m_fields.
            if (!def.Hidden())
                m_fields.push_back(std::unique_ptr<TField>(new TField(*this, def, FieldCount())));
        }
        applySourceFilter(m_filtered ? m_filter : QString());
    } catch (...) {
        clearFields();
        throw;
    }
    // The state must change before IsEmpty() is asked: RecordCount() answers 0 for an inactive
    // dataset, which would set Eof on a full one.
    m_state = dsBrowse;
    setCursorFlags(true, IsEmpty());
}

void TDataSet::clearFields()
{
    m_editBuffer.clear();
    // Fields go before the definitions they refer to. TField pointers obtained earlier are invalid
    // from here on.
    m_fields.clear();
    m_fieldDefs.m_defs.clear();
    m_state = dsInactive;
    setCursorFlags(true, true);
}

TField* TDataSet::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        raiseError(u"Field index %1 out of range"_s.arg(index));
    return m_fields[std::size_t(index)].get();
}

TField* TDataSet::FieldByName(QStringView name) const
{
    TField* field = FindField(name);
    if (!field)
        raiseFieldNotFound(name);
    return field;
}

TField* TDataSet::FindField(QStringView name) const
{
    // Only visible fields are searched, and the first wins if names repeat. Locate() resolves
    // names through the definitions instead, which is how it reaches hidden columns.
    const auto found = std::find_if(m_fields.begin(), m_fields.end(), [name](const auto& field) {
        return name.compare(field->FieldName(), Qt::CaseInsensitive) == 0;
    });
    return found == m_fields.end() ? nullptr : found->get();
}

int TDataSet::RecordCount() const
{
    return Active() ? sourceRecordCount() : 0;
}

int TDataSet::RecNo() const
{
    // While a record is being appended the source still stands on the old row, so its position
    // must not be reported as the new record's.
    return Active() && m_state != dsInsert ? sourcePosition() : 0;
}

void TDataSet::SetRecNo(int recNo)
{
    // Runs before the range check because it can post a pending append: with 5 records and a
    // filled-in new one, SetRecNo(6) is valid.
    checkBrowseMode();
    if (recNo < 1 || recNo > RecordCount())
        raiseError(u"Record number %1 outside 1..%2"_s.arg(recNo).arg(RecordCount()));
    moveTo(recNo);
    setCursorFlags(false, false);
}

void TDataSet::First()
{
    checkBrowseMode();
    if (!IsEmpty())
        moveTo(1);
    setCursorFlags(true, IsEmpty());
}

void TDataSet::Last()
{
    checkBrowseMode();
    if (!IsEmpty())
        moveTo(RecordCount());
    setCursorFlags(IsEmpty(), true);
}

void TDataSet::Next()
{
    checkBrowseMode();
    const int position = sourcePosition();
    // Reaching the last record does not set Eof; only the next attempt does. With 3 records,
    // Next() from 2 goes to 3 with Eof false, and another stays on 3 and sets it, so a loop until
    // Eof still handles record 3. Bof is kept, so a single record can end up with both flags set.
    if (position < 1 || position >= RecordCount()) {
        setCursorFlags(m_bof || IsEmpty(), true);
        return;
    }
    moveTo(position + 1);
    setCursorFlags(false, false);
}

void TDataSet::Prior()
{
    checkBrowseMode();
    const int position = sourcePosition();
    if (position <= 1) {
        setCursorFlags(true, m_eof || IsEmpty());
        return;
    }
    moveTo(position - 1);
    setCursorFlags(false, false);
}

bool TDataSet::Locate(const QString& keyFields, const Variant& keyValues, TLocateOptions options)
{
    checkBrowseMode();
    std::vector<int> columns;
    for (const QString& name : keyFields.split(u';'))
        columns.push_back(m_fieldDefs.Find(name.trimmed()).FieldNo());
    // A single field takes either a plain value or an array of one. Two fields with an array of
    // three values, or with a plain value, raise the error.
    std::vector<Variant> values;
    if (columns.size() == 1 && !keyValues.isArray())
        values.push_back(keyValues);
    else if (keyValues.isArray() && keyValues.size() == columns.size())
        values = keyValues.elements();
    else
        raiseError(u"Locate on \"%1\" needs %2 key values, not %3"_s.arg(
            keyFields, QString::number(columns.size()),
            QString::number(keyValues.isArray() ? keyValues.size() : 1)));
    // Tested after the names and the value count, so a wrong call raises on an empty dataset too.
    if (IsEmpty())
        return false;
    const int position = findSourceRow(columns, values, options);
    if (position == 0)
        return false;
    moveTo(position);
    setCursorFlags(false, false);
    return true;
}

void TDataSet::SetFilter(const QString& filter)
{
    if (!Active() || !m_filtered) {
        m_filter = filter;
        return;
    }
    prepareViewChange();
    // The text is stored only after the source has accepted it; if this throws, m_filter still
    // describes the filter in force. SetFiltered() keeps the same order for its flag.
    applySourceFilter(filter);
    m_filter = filter;
    viewChanged();
}

void TDataSet::SetFiltered(bool filtered)
{
    if (filtered == m_filtered)
        return;
    if (!Active()) {
        m_filtered = filtered;
        return;
    }
    prepareViewChange();
    applySourceFilter(filtered ? m_filter : QString());
    m_filtered = filtered;
    viewChanged();
}

void TDataSet::prepareViewChange()
{
    checkBrowseMode();
}

void TDataSet::viewChanged()
{
    setCursorFlags(true, IsEmpty());
    notify(Notice::DataSetChanged);
}

void TDataSet::Edit()
{
    checkActive();
    if (m_state == dsEdit || m_state == dsInsert)
        return;
    if (sourcePosition() < 1)
        raiseError(u"Cannot edit: there is no current record"_s);
    if (sourceReadOnly())
        raiseError(u"Cannot modify a read-only dataset"_s);
    // The buffer starts empty rather than as a copy of the record: activeValue() reads columns not
    // yet written from the source, and an empty buffer later means "not modified".
    m_editBuffer.clear();
    setState(dsEdit);
}

void TDataSet::Append()
{
    // A second Append() in a row thus posts the first record if it has values and cancels it if
    // not. The source itself gets no row until Post().
    checkBrowseMode();
    if (sourceReadOnly())
        raiseError(u"Cannot modify a read-only dataset"_s);
    m_editBuffer.clear();
    setState(dsInsert);
}

void TDataSet::Post()
{
    if (m_state == dsEdit) {
        const bool modified = !m_editBuffer.empty();
        // Writing comes before the buffer and the state are touched, so a throw leaves the edit
        // open with its values.
        if (modified)
            writeSourceValues(m_editBuffer);
        m_editBuffer.clear();
        setState(dsBrowse);
        if (modified)
            notify(Notice::RecordChanged, RecNo());
        return;
    }
    if (m_state != dsInsert)
        raiseError(u"Dataset not in edit or insert mode"_s);
    // An empty buffer is appended too when Post() is called directly; only checkBrowseMode()
    // cancels an untouched record.
    appendSourceRow(m_editBuffer);
    m_editBuffer.clear();
    // Must precede the notices below, as RecNo() answers 0 while the state is dsInsert.
    setState(dsBrowse);
    setCursorFlags(false, false);
    notify(Notice::RecordInserted, RecNo());
    notify(Notice::Scrolled, RecNo());
}

void TDataSet::Cancel()
{
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    // Noted before the buffer is cleared. Only an edit with buffered values changes what a visible
    // record shows; a cancelled append was never among the visible rows.
    const bool shownValuesRevert = m_state == dsEdit && !m_editBuffer.empty();
    m_editBuffer.clear();
    setState(dsBrowse);
    if (shownValuesRevert)
        notify(Notice::RecordChanged, RecNo());
}

void TDataSet::Delete()
{
    checkActive();
    if (m_state == dsInsert) {
        Cancel();
        return;
    }
    // Kept for the notice, since the source has another current row after the deletion. Deleting
    // record 3 of 5 sends "deleted 3" and then "scrolled 3", as the following record takes the
    // number; deleting 5 of 5 sends 5 and then 4.
    const int recNo = sourcePosition();
    if (recNo < 1)
        raiseError(u"Cannot delete: there is no current record"_s);
    if (sourceReadOnly())
        raiseError(u"Cannot modify a read-only dataset"_s);
    m_editBuffer.clear();
    setState(dsBrowse);
    deleteSourceRow();
    setCursorFlags(IsEmpty(), IsEmpty());
    notify(Notice::RecordDeleted, recNo);
    if (!IsEmpty())
        notify(Notice::Scrolled, RecNo());
}

void TDataSet::DisableControls()
{
    // Only the outermost call records the state, so nested calls do not overwrite what
    // EnableControls() compares with.
    if (m_disableCount++ == 0)
        m_stateAtDisable = m_state;
}

void TDataSet::EnableControls()
{
    Q_ASSERT(m_disableCount > 0);
    // The count drops inside the condition: from 2 it becomes 1 and returns, from 1 it becomes 0
    // and goes on, and notify() lets the notices below through.
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    if (Active() != (m_stateAtDisable != dsInactive))
        notify(Notice::ActiveChanged);
    if (m_state != m_stateAtDisable)
        notify(Notice::StateChanged);
    notify(Notice::DataSetChanged);
}

void TDataSet::raiseError(const QString& message) const
{
    const QString name = objectName();
    throw EDatabaseError(name.isEmpty() ? message : name % u": "_s % message);
}

void TDataSet::raiseFieldNotFound(QStringView name) const
{
    raiseError(u"Field '"_s % name % u"' not found"_s);
}

void TDataSet::checkActive() const
{
    if (!Active())
        raiseError(u"Cannot perform this operation on a closed dataset"_s);
}

// Settles a pending edit before the caller moves or rebuilds anything. A failing Post() throws
// from here, so the caller's own change does not happen and the record stays in edit.
void TDataSet::checkBrowseMode()
{
    checkActive();
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    if (m_editBuffer.empty())
        Cancel();
    else
        Post();
}

void TDataSet::setState(TDataSetState state)
{
    if (state == m_state)
        return;
    m_state = state;
    notify(Notice::StateChanged);
}

void TDataSet::moveTo(int position)
{
    if (position == sourcePosition())
        return;
    moveSource(position);
    notify(Notice::Scrolled, position);
}

void TDataSet::setCursorFlags(bool bof, bool eof)
{
    m_bof = bof;
    m_eof = eof;
}

void TDataSet::notify(Notice notice, int recNo)
{
    // Notices are dropped, not queued; EnableControls() makes up for them with one "dataset
    // changed".
    if (m_disableCount > 0 || m_scopeRecNo > 0)
        return;
    // A listener may detach sources, or destroy them, while we walk.
    const std::vector<TDataSource*> sources = m_sources;
    for (TDataSource* source : sources) {
        // The copied pointer is only compared with the live list until it is found there, so a
        // source detached by an earlier listener is never dereferenced.
        if (std::find(m_sources.begin(), m_sources.end(), source) == m_sources.end())
            continue;
        switch (notice) {
        case Notice::DataSetChanged:
            Q_EMIT source->dataSetChanged();
            break;
        case Notice::RecordChanged:
            Q_EMIT source->recordChanged(recNo);
            break;
        case Notice::RecordInserted:
            Q_EMIT source->recordInserted(recNo);
            break;
        case Notice::RecordDeleted:
            Q_EMIT source->recordDeleted(recNo);
            break;
        case Notice::Scrolled:
            Q_EMIT source->scrolled(recNo);
            break;
        case Notice::ActiveChanged:
            Q_EMIT source->activeChanged(Active());
            break;
        case Notice::StateChanged:
            Q_EMIT source->stateChanged();
            break;
        }
    }
}

Variant TDataSet::activeValue(int column) const
{
    if (!Active())
        return {};
    // A painted row without an edit buffer to show, a painted row other than the current one, or
    // any painted row while a new record is being appended (not among the visible rows yet).
    if (m_scopeRecNo > 0 && (m_state != dsEdit || m_scopeRecNo != sourcePosition()))
        return sourceValue(m_scopeRecNo, column);
    const int position = sourcePosition();
    if (m_state == dsEdit || m_state == dsInsert) {
        for (const auto& [bufferedColumn, value] : m_editBuffer) {
            if (bufferedColumn == column)
                return value;
        }
        // A column not yet filled in has no source row to fall back on; reading the current one
        // would show another record's value.
        if (m_state == dsInsert)
            return {};
    }
    return position > 0 ? sourceValue(position, column) : Variant();
}

void TDataSet::setActiveValue(int column, Variant value)
{
    if (m_state != dsEdit && m_state != dsInsert)
        raiseError(u"Dataset not in edit or insert mode"_s);
    // Each column has at most one entry and the latest value replaces the earlier one. Writing a
    // value equal to the old one still fills the buffer and so counts as a modification.
    for (auto& [bufferedColumn, buffered] : m_editBuffer) {
        if (bufferedColumn == column) {
            buffered = std::move(value);
            return;
        }
    }
    m_editBuffer.emplace_back(column, std::move(value));
}

void TDataSet::attachSource(TDataSource* source)
{
    m_sources.push_back(source);
}

void TDataSet::detachSource(TDataSource* source)
{
    // Removes each entry of the source and does nothing when it is not listed. notify() looks at
    // this list during its walk, so the effect is immediate.
    m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), source), m_sources.end());
}
