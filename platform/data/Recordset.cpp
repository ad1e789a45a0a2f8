/*
 * Runs a recordset as a view over a RowTable that its clones share: the view lists row numbers,
 * the cursor indexes it from 0, and callers see positions from 1. Reads and moves go through
 * Private::rows(), which builds a clone's view late and takes out rows deleted through other
 * recordsets, so the cursor can be relied on only after that call. show() replaces the view for a
 * new filter or sort. A view may also belong to the table's cache, so rows are added to or erased
 * from it only after detach().
 */
#include "data/Recordset.h"

#include "data/filter/FilterParser.h"
#include "data/storage/CellCompare.h"
#include "data/storage/FieldConversion.h"
#include "data/storage/RecordsetPrivate.h"
#include "data/storage/ViewBuilder.h"

using namespace Qt::StringLiterals;

namespace {

const QString NoBooleanField = u"The field %1 is no Boolean field"_s;

// read(row) for each row of the view, by position.
template <typename T, typename Read> std::vector<T> inViewOrder(const ViewRows& view, Read read)
{
    // Sized up front and filled by position, so entry 0 belongs to the view's first row whatever
    // its row number in the table.
    std::vector<T> values(view.size());
    view.forEachFrom(0, [&](std::size_t position, std::uint32_t row) {
        values[position] = read(row);
        return true;
    });
    return values;
}

} // namespace

// --- Private

void Recordset::Private::requireOpen() const
{
    if (!table->isOpen())
        throw EDatabaseError(u"The recordset is not open"_s);
}

void Recordset::Private::requireWritable() const
{
    requireOpen();
    if (readOnly)
        throw EDatabaseError(u"The recordset is read-only"_s);
}

void Recordset::Private::requireField(int field) const
{
    if (field < 0 || field >= table->fieldCount())
        throw EDatabaseError(u"The recordset has no field number %1"_s.arg(field));
}

// The refusal text must hold a %1, which takes the field's name. The field number is checked
// first, because column() is read before the kind can be compared.
const Column& Recordset::Private::requireKind(int field, StorageKind kind, const QString& refusal) const
{
    requireField(field);
    const Column& column = table->column(field);
    if (column.kind() != kind)
        throw EDatabaseError(refusal.arg(column.def().name));
    return column;
}

// Builds a new list instead of erasing from the old one, which the cache or another recordset may
// still hold. The cursor is translated on the way, since every deleted row before it shifts it by
// one.
void Recordset::Private::dropDeletedRows()
{
    const std::int64_t oldCount = std::int64_t(view->size());
    auto fresh = std::make_shared<ViewRows>();
    fresh->reserveMore(view->size());
    // -1 keeps a cursor before the first row where it is; -2 means no place was found yet. With
    // rows A B C D and the cursor on C (2), deleting B and C leaves A D: at index 2 the new list
    // holds one row, so the cursor becomes 1, which is D.
    std::int64_t newCursor = cursor < 0 ? -1 : -2;
    view->forEachFrom(0, [&](std::size_t i, std::uint32_t row) {
        // The cursor stays on its row, or moves to the first remaining one after it.
        if (newCursor == -2 && std::int64_t(i) >= cursor)
            newCursor = std::int64_t(fresh->size());
        if (!table->isDeleted(row))
            fresh->append(row);
        return true;
    });
    const auto count = std::int64_t(fresh->size());
    if (newCursor == -2)
        newCursor = count; // it was past the last row
    else if (newCursor >= count && cursor < oldCount)
        newCursor = count - 1; // nothing remains after it: the last row
    // With four rows and the cursor on the last (3), deleting that row gives 3, cut back to 2. A
    // cursor that was at 4, past the end, becomes 3 and stays past the end. When no row remains, a
    // cursor that was on a row becomes -1.
    cursor = newCursor;
    view = std::move(fresh);
}

// The way to the view for everything that reads or moves: afterwards it exists and holds no
// deleted row, and the cursor fits it. The reference is good only until the view is replaced or
// changed.
const ViewRows& Recordset::Private::rows()
{
    if (!view) {
        // Every live row below the limit: while no row was added since the clone, the table's
        // view of every row, when one was evaluated, is that one.
        const ViewCache::Entry* everyRow =
            lazyLimit == table->rows() ? table->viewCache().findEveryRow(table->viewStamp()) : nullptr;
        if (everyRow) {
            view = everyRow->view;
        } else {
            std::vector<std::uint32_t> live;
            // Rows numbered from lazyLimit on were added after the clone was made and stay out,
            // even when the view is first built much later.
            for (std::uint32_t row = 0; row < lazyLimit; ++row) {
                if (!table->isDeleted(row))
                    live.push_back(row);
            }
            view = std::make_shared<ViewRows>(std::move(live));
        }
        seenDeletions = table->deletions();
    }
    if (seenDeletions != table->deletions()) {
        // The count is compared, not the rows: a deletion through any recordset of this table
        // makes the others rebuild their view once, at their next access.
        seenDeletions = table->deletions();
        dropDeletedRows();
    }
    return *view;
}

// Copy on write: gives a view that this recordset may change without altering what the cache or
// another recordset shows. The view must exist already, so callers run rows() or currentRow()
// first.
ViewRows& Recordset::Private::detach()
{
    if (view.use_count() > 1) {
        // After a change of the rows, the cache may hold this view only under an outdated stamp.
        // Dropping such entries can leave this recordset as the sole owner and save copying the
        // whole view.
        table->viewCache().dropStale(table->viewStamp());
        if (view.use_count() > 1)
            view = std::make_shared<ViewRows>(*view);
    }
    return *view;
}

ViewRows& Recordset::Private::mutableRows()
{
    rows();
    return detach();
}

std::uint32_t Recordset::Private::currentRow()
{
    const ViewRows& v = rows();
    // The cursor may stand at -1 or at the row count, and at 0 in an empty view; none of these is
    // a row.
    if (cursor < 0 || cursor >= std::int64_t(v.size()))
        throw EDatabaseError(u"There is no current row (BOF or EOF)"_s);
    return v.at(std::size_t(cursor));
}

void Recordset::Private::requirePosition(int position, std::size_t count)
{
    // For three rows, 1 to 3 pass and 0 and 4 are refused; an empty view refuses every position.
    if (position < 1 || std::size_t(position) > count)
        throw EDatabaseError(u"The position %1 is outside the rows 1 to %2"_s.arg(position).arg(count));
}

std::uint32_t Recordset::Private::rowAt(int position)
{
    const ViewRows& v = rows();
    requirePosition(position, v.size());
    return v.at(std::size_t(position) - 1);
}

// Parsing, binding, sorting and selecting, which can throw, come before the first member is
// assigned, so a failure leaves the old filter, sort, view and cursor whole. The keys come by
// value because setFilter() passes this object's own sortKeys, which are replaced at the end.
void Recordset::Private::show(const QString& criteria, std::vector<SortKey> keys)
{
    // Worked out before the cache is asked, since only the order itself tells whether the sort
    // changes anything, and the cache key depends on that.
    const std::shared_ptr<const SortOrder> order = keys.empty() ? nullptr : table->sortOrder(keys);
    // A sort that leaves the rows as they are gives the views of no sort.
    const QString sortKey = order && !order->isIdentity() ? sortKeyText(keys) : QString();
    ViewCache& cache = table->viewCache();
    std::shared_ptr<ViewRows> shown;
    std::shared_ptr<const BoundNode> bound;
    if (const ViewCache::Entry* hit = cache.find(criteria, sortKey, table->viewStamp())) {
        shown = hit->view;
        bound = hit->filter;
    } else {
        // The text is unchanged when only the sort is set or the same filter is set again: the
        // bound filter is reused without parsing, while the rows are still selected afresh. A
        // blank text leaves it null, which selects without a filter.
        if (criteria == filterText)
            bound = filter;
        else if (!criteria.trimmed().isEmpty())
            bound = std::make_shared<const BoundNode>(
                bindFilter(parseFilter(criteria), criteria, table->columns()));
        shown = std::make_shared<ViewRows>(selectRows(*table, bound.get(), order.get()));
        // The cache and this recordset now share one view, which is why later additions and
        // deletions have to detach it.
        cache.store({criteria, sortKey, table->viewStamp(), shown, bound});
    }
    filterText = criteria;
    filter = std::move(bound);
    sortKeys = std::move(keys);
    view = std::move(shown);
    // The view just taken has no deleted rows, so rows() must not rebuild it for deletions made
    // earlier.
    seenDeletions = table->deletions();
    cursor = 0;
}

// --- Recordset

Recordset::Recordset() : d(std::make_unique<Private>()) {}

Recordset::~Recordset() = default;

RecordsetPtr Recordset::create()
{
    return RecordsetPtr(new Recordset());
}

void Recordset::appendField(const FieldDef& def)
{
    d->table->appendField(def);
}

void Recordset::open()
{
    d->table->open();
    // An opened table gets a real, empty view at once; a null view is what makes rows() build one
    // from the table.
    d->view = std::make_shared<ViewRows>();
    d->cursor = -1;
}

bool Recordset::isOpen() const
{
    return d->table->isOpen();
}

int Recordset::fieldCount() const
{
    return d->table->fieldCount();
}

const FieldDef& Recordset::fieldDef(int field) const
{
    d->requireField(field);
    return d->table->fieldDef(field);
}

int Recordset::fieldIndex(QStringView name) const
{
    return d->table->fieldIndex(name);
}

int Recordset::requireField(QStringView name) const
{
    const int field = fieldIndex(name);
    if (field < 0)
        throw EDatabaseError(u"The recordset has no field %1"_s.arg(name));
    return field;
}

int Recordset::recordCount() const
{
    // A closed recordset counts as empty instead of raising an error, so bof() and eof() are both
    // true for it.
    return isOpen() ? int(d->rows().size()) : 0;
}

bool Recordset::bof() const
{
    return recordCount() == 0 || d->cursor < 0;
}

bool Recordset::eof() const
{
    // The first recordCount() call also brings the cursor up to date, before it is compared.
    return recordCount() == 0 || d->cursor >= recordCount();
}

void Recordset::moveFirst()
{
    d->requireOpen();
    d->rows();
    d->cursor = 0;
}

void Recordset::moveLast()
{
    d->requireOpen();
    // In an empty view this gives -1, which is no current row.
    d->cursor = std::int64_t(d->rows().size()) - 1;
}

void Recordset::moveNext()
{
    d->requireOpen();
    if (d->cursor < std::int64_t(d->rows().size()))
        ++d->cursor;
}

void Recordset::movePrevious()
{
    d->requireOpen();
    // Pending deletions are taken out before the step, so that it starts from the row the cursor
    // really stands on.
    d->rows();
    if (d->cursor >= 0)
        --d->cursor;
}

int Recordset::absolutePosition() const
{
    return bof() || eof() ? 0 : int(d->cursor) + 1;
}

void Recordset::setAbsolutePosition(int position)
{
    d->requireOpen();
    // The bounds alone: reading the row there would be a cache miss of its own in a large view.
    d->requirePosition(position, d->rows().size());
    d->cursor = position - 1;
}

Variant Recordset::value(int field) const
{
    d->requireOpen();
    d->requireField(field);
    return d->table->column(field).valueAt(d->currentRow());
}

bool Recordset::isNull(int field) const
{
    d->requireOpen();
    d->requireField(field);
    return d->table->column(field).isNull(d->currentRow());
}

Variant Recordset::valueAt(int position, int field) const
{
    d->requireOpen();
    d->requireField(field);
    return d->table->column(field).valueAt(d->rowAt(position));
}

bool Recordset::isNullAt(int position, int field) const
{
    d->requireOpen();
    d->requireField(field);
    return d->table->column(field).isNull(d->rowAt(position));
}

void Recordset::setValue(int field, const Variant& value)
{
    setValues({{field, value}});
}

void Recordset::setValues(const std::vector<std::pair<int, Variant>>& values)
{
    d->requireWritable();
    // The row is fixed before any conversion, so BOF or EOF is reported even for an empty list of
    // values.
    const std::uint32_t row = d->currentRow();
    std::vector<std::pair<int, Variant>> converted;
    converted.reserve(values.size());
    for (const auto& [field, value] : values) {
        d->requireField(field);
        const Column& column = d->table->column(field);
        converted.emplace_back(field, toFieldValue(column.def(), column.type(), value));
    }
    d->table->setCells(row, converted);
}

void Recordset::addNew()
{
    d->requireWritable();
    // Called for its effect: detach() below needs a view that exists, and earlier deletions have
    // to be out before the new row's position is taken.
    d->rows();
    const std::uint32_t row = d->table->beginRow();
    d->table->commitRows();
    // Detached only after the commit, so that cached views outdated by the new row can be dropped
    // rather than copied.
    ViewRows& view = d->detach();
    view.append(row);
    d->cursor = std::int64_t(view.size()) - 1;
}

void Recordset::deleteCurrent()
{
    d->requireWritable();
    const std::uint32_t row = d->currentRow();
    d->table->deleteRow(row);
    // Taken out here directly: a delete walk must not rebuild the view at every row.
    ViewRows& view = d->detach();
    view.erase(std::size_t(d->cursor));
    // This deletion is already out of the view; other recordsets over the table still see the
    // count differ and drop the row themselves.
    d->seenDeletions = d->table->deletions();
    // The following row has moved into the cursor's place. After deleting the last of three rows,
    // min(2, 1) gives 1; after deleting the only row, min(0, -1) gives -1.
    d->cursor = std::min(d->cursor, std::int64_t(view.size()) - 1);
}

void Recordset::setFilter(const QString& criteria)
{
    d->requireOpen();
    d->show(criteria, d->sortKeys);
}

const QString& Recordset::filter() const
{
    return d->filterText;
}

void Recordset::setSort(const QString& sortText)
{
    d->requireOpen();
    d->show(d->filterText, parseSort(sortText, d->table->columns()));
    // Stored last: a sort text that fails to parse or evaluate leaves sort() reporting the one in
    // force.
    d->sortText = sortText;
}

const QString& Recordset::sort() const
{
    return d->sortText;
}

RecordsetPtr Recordset::clone(bool readOnly) const
{
    d->requireOpen();
    RecordsetPtr copy(new Recordset());
    copy->d->table = d->table;
    copy->d->readOnly = readOnly || d->readOnly;
    // The view stays null until the first access, so a clone costs no row list by itself; this
    // limit fixes which rows it will hold.
    copy->d->lazyLimit = d->table->rows();
    copy->d->cursor = 0;
    return copy;
}

bool Recordset::isReadOnly() const
{
    return d->readOnly;
}

std::vector<std::optional<std::int64_t>> Recordset::integers(int field) const
{
    d->requireOpen();
    const Column& column =
        d->requireKind(field, StorageKind::Integer, u"The field %1 does not hold integers"_s);
    return inViewOrder<std::optional<std::int64_t>>(d->rows(), [&](std::uint32_t row) {
        return column.isNull(row) ? std::nullopt : std::optional(column.intAt(row));
    });
}

std::vector<std::uint8_t> Recordset::trueFlags(int field) const
{
    d->requireOpen();
    const Column& column = d->requireKind(field, StorageKind::Boolean, NoBooleanField);
    return inViewOrder<std::uint8_t>(d->rows(), [&](std::uint32_t row) {
        // isNull() is asked first, so a NULL cell becomes 0 without its value being read.
        return std::uint8_t(!column.isNull(row) && column.boolAt(row) ? 1 : 0);
    });
}

void Recordset::setBooleans(int field, std::span<const std::uint8_t> values)
{
    d->requireWritable();
    d->requireKind(field, StorageKind::Boolean, NoBooleanField);
    const ViewRows& view = d->rows();
    if (values.size() > view.size())
        throw EDatabaseError(u"%1 values for the %2 rows of the view"_s.arg(values.size()).arg(view.size()));
    d->table->setBools(field, view, values);
}

void Recordset::carryIndexesFrom(const Recordset& earlier)
{
    d->requireOpen();
    earlier.d->requireOpen();
    d->table->carryIndexesFrom(*earlier.d->table);
}

std::uint64_t Recordset::generation() const
{
    return d->table->generation();
}

std::uint64_t Recordset::fieldGeneration(int field) const
{
    d->requireOpen();
    d->requireField(field);
    return d->table->fieldGeneration(field);
}

std::size_t Recordset::bytesHeld() const
{
    // Passes null for a clone whose view is not built yet; measuring does not build it.
    return d->table->bytesHeld(d->view.get());
}

std::size_t Recordset::valueBytes() const
{
    return d->table->valueBytes();
}
