#pragma once

#include "data/storage/Column.h"
#include "data/storage/FieldConversion.h"

#include <cstdint>
#include <optional>

// Comparisons of cells, for filters, find() and sorting. Cells passed in are not NULL unless
// said otherwise.
enum class TextMatch { Exact, IgnoreCase };

// Three-way comparison of a cell with a value of the column's kind; numbers by exact value.
int compareCell(const Column& column, std::uint32_t row, const Comparable& value, TextMatch match);
bool cellEquals(const Column& column, std::uint32_t row, const Comparable& value, TextMatch match);
// Texts only: the cell begins with the prefix.
bool cellStartsWith(const Column& column, std::uint32_t row, QStringView prefix, TextMatch match);

// Two cells of one column, NULLs included (NULL first); texts by UTF-16 code unit.
int compareCells(const Column& column, std::uint32_t a, std::uint32_t b);

// Hashes for the column indexes. Cells that are equal, texts ignoring case, hash alike, and a
// comparable hashes like the cells equal to it.
bool isIndexable(StorageKind kind); // everything but Boolean and Bytes
std::uint32_t cellHash(const Column& column, std::uint32_t row);
// A text's hash ignoring case, `packed` being InlineKey::pack(text): a text that packs hashes by
// its packed word, so that a code costs one pass over its characters, not two.
std::uint32_t textHash(QStringView text, std::uint64_t packed);
// Empty when no cell can equal the value (a fraction against an integer column).
std::optional<std::uint32_t> comparableHash(const Comparable& value);
