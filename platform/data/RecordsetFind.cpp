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
    return std::all_of(keys.begin(), keys.end(), [&](const Key& key) {
        const Column& column = table.column(key.field);
        if (!key.value || column.isNull(row))
            return !key.value && column.isNull(row);
        if (partialKey && column.kind() == StorageKind::Text)
            return cellStartsWith(column, row, key.value->text, match);
        return cellEquals(column, row, *key.value, match);
    });
}

// The key to look up in an index: a text field first, as texts tell rows apart best.
const Key* indexKey(const RowTable& table, const std::vector<Key>& keys)
{
    const Key* best = nullptr;
    for (const Key& key : keys) {
        const StorageKind kind = table.column(key.field).kind();
        if (!key.value || !isIndexable(kind))
            continue;
        if (!best || (kind == StorageKind::Text && table.column(best->field).kind() != StorageKind::Text))
            best = &key;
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
    std::vector<Key> keys;
    keys.reserve(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        d->requireField(fields[i]);
        Key key{fields[i], std::nullopt};
        if (!values[i].isNull()) {
            key.value = toComparable(table.column(fields[i]).type(), values[i]);
            if (!key.value)
                return 0;
        }
        keys.push_back(std::move(key));
    }
    const ViewRows& view = d->rows();
    const std::size_t first = std::size_t(std::max(from, 1)) - 1;
    const TextMatch match = options.caseInsensitive ? TextMatch::IgnoreCase : TextMatch::Exact;
    const Key* indexed = options.partialKey ? nullptr : indexKey(table, keys);
    if (!indexed) {
        int found = 0;
        view.forEachFrom(first, [&](std::size_t position, std::uint32_t row) {
            if (!rowHasKeys(table, row, keys, match, options.partialKey))
                return true;
            found = int(position) + 1;
            return false;
        });
        return found;
    }
    // The index matches ignoring case; it answers alone for one key that is no text matched exactly.
    const bool indexAnswers = keys.size() == 1 && (match == TextMatch::IgnoreCase ||
                                                   table.column(indexed->field).kind() != StorageKind::Text);
    std::uint32_t best = ViewRows::NotShown;
    table.index(indexed->field).forEachEqual(*indexed->value, [&](std::uint32_t row) {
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
    table.textOrder(field).forEachStartingWith(prefix, [&](std::uint32_t row) {
        const std::uint32_t position = table.isDeleted(row) ? ViewRows::NotShown : view.positionOf(row);
        if (position != ViewRows::NotShown)
            found = int(position) + 1;
        return found != 0;
    });
    return found;
}
