/*
 * Finds the first visible row that holds given field values, or a text with a given beginning, and
 * answers its position in the view counted from 1, or 0 for none. find() converts the values into
 * keys once, then either asks a hash index for candidate rows and keeps the smallest position, or
 * walks the view in order until rowHasKeys accepts a row. A partial-key search takes the walk.
 * findPrefix() follows the text order of one field instead, so its hit is the first in that order,
 * not the topmost row.
 */
#include "data/storage/CellCompare.h"
#include "data/storage/RecordsetPrivate.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct Key {
    int field;
    std::optional<Comparable> value; // empty: the field must be NULL
};

bool rowHasKeys(const RowTable& table, std::uint32_t row, const std::vector<Key>& keys, TextMatch match,
                bool partialKey)
{
    // With no keys this is true for any row, so find() with two empty lists answers the first row
    // at or after its starting position.
    return std::all_of(keys.begin(), keys.end(), [&](const Key& key) {
        const Column& column = table.column(key.field);
        // NULL equals only NULL: an empty key matches a NULL cell, but a key of 5 does not match a
        // NULL cell, nor an empty key a cell holding 5. Past this test both sides hold a value, so
        // the key can be dereferenced.
        if (!key.value || column.isNull(row))
            return !key.value && column.isNull(row);
        if (partialKey && column.kind() == StorageKind::Text)
            return cellStartsWith(column, row, key.value->text, match);
        return cellEquals(column, row, *key.value, match);
    });
}

// The key to look up in an index, -1 for none: a text field first, as texts tell rows apart best.
int indexKey(const RowTable& table, const std::vector<int>& fields, const std::vector<Variant>& values)
{
    int best = -1;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const StorageKind kind = table.column(fields[i]).kind();
        // Null values are passed over because find() dereferences the value of the key chosen
        // here.
        if (values[i].isNull() || !isIndexable(kind))
            continue;
        if (best < 0 || (kind == StorageKind::Text &&
                         table.column(fields[std::size_t(best)]).kind() != StorageKind::Text))
            best = int(i);
    }
    return best;
}

} // namespace

int Recordset::find(const std::vector<int>& fields, const std::vector<Variant>& values, FindOptions options,
                    int from) const
{
    d->requireOpen();
    if (fields.size() != values.size())
        throw EDatabaseError(u"find() needs one value per field"_s);
    RowTable& table = *d->table;
    for (const int field : fields)
        d->requireField(field);
    // The indexed key is hashed first and its slot sent for, so that the rest of the set-up runs
    // while the slot comes from memory: in a large index it is in no cache.
    const int keyed = options.partialKey ? -1 : indexKey(table, fields, values);
    HashIndex* index = keyed < 0 ? nullptr : table.lookupIndex(fields[std::size_t(keyed)]);
    const int indexed = index ? keyed : -1;
    HashIndex::Probe probe;
    if (index && table.column(fields[std::size_t(indexed)]).kind() == StorageKind::Text) {
        const std::optional<QString> text = comparableText(values[std::size_t(indexed)]);
        if (!text)
            return 0;
        probe = index->probe(QStringView(*text));
    }
    std::vector<Key> keys;
    keys.reserve(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        Key key{fields[i], std::nullopt};
        if (!values[i].isNull()) {
            key.value = toComparable(table.column(fields[i]).type(), values[i]);
            if (!key.value)
                return 0;
        }
        // Keys that are not texts get their probe here, once converted; this relies on a default
        // Probe not being marked possible.
        if (int(i) == indexed && !probe.possible)
            probe = index->probe(*key.value);
        keys.push_back(std::move(key));
    }
    const ViewRows& view = d->rows();
    // Positions inside the view count from 0: a from of 5 gives 4, and a from of 1, 0 or less
    // gives 0.
    const std::size_t first = std::size_t(std::max(from, 1)) - 1;
    const TextMatch match = options.caseInsensitive ? TextMatch::IgnoreCase : TextMatch::Exact;
    if (!index) {
        int found = 0;
        view.forEachFrom(first, [&](std::size_t position, std::uint32_t row) {
            if (!rowHasKeys(table, row, keys, match, options.partialKey))
                return true;
            found = int(position) + 1;
            return false;
        });
        return found;
    }
    const Key& indexedKey = keys[std::size_t(indexed)];
    // The index matches ignoring case; it answers alone for one key unless a text with letters
    // must match exactly.
    const bool indexAnswers =
        keys.size() == 1 && (match == TextMatch::IgnoreCase || InlineKey::isDigits(probe.key) ||
                             table.column(indexedKey.field).kind() != StorageKind::Text);
    // Candidates need not come in view order, so each is tried and the smallest position wins.
    // With from = 5 (first = 4) and matching candidates at 7, 3 and 9, 7 is kept, 3 lies before
    // the start, 9 is not below 7, and the answer is 8.
    std::uint32_t best = ViewRows::NotShown;
    index->forEachEqual(*indexedKey.value, probe, [&](std::uint32_t row) {
        const std::uint32_t position = view.positionOf(row);
        if (position != ViewRows::NotShown && position >= first && position < best &&
            (indexAnswers || rowHasKeys(table, row, keys, match, false)))
            best = position;
    });
    return best == ViewRows::NotShown ? 0 : int(best) + 1;
}

int Recordset::findPrefix(int field, QStringView prefix) const
{
    d->requireOpen();
    d->requireField(field);
    RowTable& table = *d->table;
    if (table.column(field).kind() != StorageKind::Text)
        throw EDatabaseError(
            u"The field %1 holds no texts to find a beginning in"_s.arg(table.fieldDef(field).name));
    const ViewRows& view = d->rows();
    int found = 0;
    // Deleted rows and rows outside the view are skipped. The callback returns true once it has a
    // position, the reverse of the one in find(), which returns false on a hit.
    table.textOrder(field).forEachStartingWith(prefix, [&](std::uint32_t row) {
        const std::uint32_t position = table.isDeleted(row) ? ViewRows::NotShown : view.positionOf(row);
        if (position != ViewRows::NotShown)
            found = int(position) + 1;
        return found != 0;
    });
    return found;
}
