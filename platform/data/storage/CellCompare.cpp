/*
 * Compares cells with each other or with a prepared value according to the storage kind, and
 * hashes them for index lookups. cellHash() and comparableHash() must treat a value in the same
 * way, or a lookup would miss cells equal to it; both therefore go through the same helpers. Only
 * compareCells() looks at the NULL flags, so for the other functions the caller must have ruled
 * NULL out.
 */
#include "data/storage/CellCompare.h"

#include "data/storage/CaseFold.h"
#include "data/storage/InlineKey.h"

#include <cmath>
#include <cstring>

namespace {

template <typename T> int threeWay(const T& a, const T& b)
{
    // Asks only for operator<; two values of which neither is less count as equal.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// NaN after every number, so that sorting sees a total order.
int threeWayReal(double a, double b)
{
    // Comparing the two flags puts a NaN after a number and makes two NaNs equal. Plain < is false
    // both ways for a NaN, which would make it equal to every number and break sorting.
    if (std::isnan(a) || std::isnan(b))
        return threeWay(std::isnan(a), std::isnan(b));
    return threeWay(a, b);
}

std::uint32_t mix(std::uint64_t h)
{
    // Each of these steps can be reversed, so different inputs stay different until the result is
    // cut to 32 bits.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return std::uint32_t(h);
}

std::uint32_t hashReal(double value)
{
    if (value == 0)
        value = 0; // -0 equals 0
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return mix(bits);
}

// Equal values at different scales (1.5, 1.50) hash alike.
std::uint32_t hashDecimal(const Decimal& value)
{
    Decimal::Units units = value.units();
    int scale = value.scale();
    // 1.50 is 150 at scale 2 and becomes 15 at scale 1, the same as 1.5. Zero goes down to scale 0
    // from any positive scale.
    while (scale > 0 && units % 10 == 0) {
        units /= 10;
        --scale;
    }
    const auto low = std::uint64_t(units);
    const auto high = std::uint64_t(units >> 64);
    // The shift binds tighter than ^, so the scale is mixed into the top byte.
    return mix(low ^ (high * 0x9e3779b97f4a7c15ULL) ^ std::uint64_t(scale) << 56);
}

int compareBytes(QByteArrayView a, QByteArrayView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    // memcmp compares bytes as unsigned. When the common part is equal the shorter value comes
    // first.
    const int c = common == 0 ? 0 : std::memcmp(a.data(), b.data(), std::size_t(common));
    return c != 0 ? (c < 0 ? -1 : 1) : threeWay(a.size(), b.size());
}

int compareText(QStringView a, QStringView b, TextMatch match)
{
    if (match == TextMatch::IgnoreCase)
        return CaseFold::compare(a, b);
    const int c = a.compare(b, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

int compareCell(const Column& column, std::uint32_t row, const Comparable& value, TextMatch match)
{
    switch (column.kind()) {
    case StorageKind::Boolean:
        return threeWay(int(column.boolAt(row)), int(value.boolean));
    case StorageKind::Integer:
        if (value.integral)
            return threeWay(column.intAt(row), value.integer);
        // The value has no exact integer form, so the cell is widened instead: 2 against 2.5
        // compares as decimals and gives -1.
        return threeWay(Decimal(column.intAt(row)), value.decimal);
    case StorageKind::Decimal:
        return threeWay(column.decimalAt(row), value.decimal);
    case StorageKind::Double:
    case StorageKind::DateTime:
        return threeWay(column.realAt(row), value.real);
    case StorageKind::Text:
        return compareText(column.textAt(row), value.text, match);
    case StorageKind::Bytes:
        return compareBytes(column.bytesAt(row), value.bytes);
    }
    return 0;
}

bool cellEquals(const Column& column, std::uint32_t row, const Comparable& value, TextMatch match)
{
    switch (column.kind()) {
    case StorageKind::Integer:
        // A value that is not integral equals no integer cell, so the cell need not be read.
        return value.integral && column.intAt(row) == value.integer;
    case StorageKind::Double:
    case StorageKind::DateTime:
        return column.realAt(row) == value.real;
    case StorageKind::Text:
        if (match == TextMatch::IgnoreCase)
            return CaseFold::equal(column.textAt(row), value.text);
        return column.textAt(row) == value.text;
    // Boolean, Decimal and Bytes have no shorter test for equality than the three-way comparison.
    default:
        return compareCell(column, row, value, match) == 0;
    }
}

bool cellStartsWith(const Column& column, std::uint32_t row, QStringView prefix, TextMatch match)
{
    const QStringView text = column.textAt(row);
    if (match == TextMatch::IgnoreCase)
        return CaseFold::startsWith(text, prefix);
    return text.startsWith(prefix, Qt::CaseSensitive);
}

int compareCells(const Column& column, std::uint32_t a, std::uint32_t b)
{
    const bool nullA = column.isNull(a);
    const bool nullB = column.isNull(b);
    if (nullA || nullB)
        return threeWay(!nullA, !nullB);
    switch (column.kind()) {
    case StorageKind::Boolean:
        return threeWay(int(column.boolAt(a)), int(column.boolAt(b)));
    case StorageKind::Integer:
        return threeWay(column.intAt(a), column.intAt(b));
    case StorageKind::Decimal:
        return threeWay(column.decimalAt(a), column.decimalAt(b));
    case StorageKind::Double:
    case StorageKind::DateTime:
        return threeWayReal(column.realAt(a), column.realAt(b));
    case StorageKind::Text:
        // Exact comparison keeps "a" and "A" apart here, although cellHash() gives them the same
        // hash.
        return compareText(column.textAt(a), column.textAt(b), TextMatch::Exact);
    case StorageKind::Bytes:
        return compareBytes(column.bytesAt(a), column.bytesAt(b));
    }
    return 0;
}

bool isIndexable(StorageKind kind)
{
    return kind != StorageKind::Boolean && kind != StorageKind::Bytes;
}

std::uint32_t cellHash(const Column& column, std::uint32_t row)
{
    switch (column.kind()) {
    case StorageKind::Integer:
        return mix(std::uint64_t(column.intAt(row)));
    case StorageKind::Decimal:
        return hashDecimal(column.decimalAt(row));
    case StorageKind::Double:
    case StorageKind::DateTime:
        return hashReal(column.realAt(row));
    case StorageKind::Text: {
        const QStringView text = column.textAt(row);
        return textHash(text, InlineKey::pack(text));
    }
    // Boolean and Bytes cells are not indexable, so callers have to ask isIndexable() first.
    default:
        Q_ASSERT(false);
        return 0;
    }
}

std::uint32_t textHash(QStringView text, std::uint64_t packed)
{
    // Texts that differ only in case must take the same branch and pack to the same word, or their
    // hashes would differ.
    return packed != InlineKey::None ? mix(packed) : CaseFold::hash(text);
}

std::optional<std::uint32_t> comparableHash(const Comparable& value)
{
    switch (value.kind) {
    case StorageKind::Integer:
        // With an integer column and the value 2.5 there is nothing to look up, and the caller can
        // take it that no cell matches.
        if (!value.integral)
            return std::nullopt;
        return mix(std::uint64_t(value.integer));
    case StorageKind::Decimal:
        return hashDecimal(value.decimal);
    case StorageKind::Double:
    case StorageKind::DateTime:
        return hashReal(value.real);
    case StorageKind::Text:
        return textHash(value.text, InlineKey::pack(value.text));
    // For Boolean and Bytes the empty result only means that there is no hash; equal cells may
    // well exist.
    default:
        return std::nullopt;
    }
}
