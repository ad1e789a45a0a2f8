#pragma once

#include "core/Variant.h"
#include "data/DataErrors.h"
#include "data/FieldDef.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class Recordset;
using RecordsetPtr = std::shared_ptr<Recordset>;

// The in-memory ADO-style table. Rows live in a table shared by a recordset and its clones;
// each recordset has its own view of them: the rows that pass its filter, in its sort order
// (insertion order without a sort), and a cursor on that view.
//
// Semantics kept from ADO because callers rely on them:
// - Editing a row does not re-evaluate the filter or the sort: the row stays where it is in every
//   view until that view's filter or sort is set again (setting the same text again re-evaluates).
// - A row added through a recordset joins the end of its view (other recordsets over the same
//   rows show it once their filter or sort is set again); deleted rows leave every view, also
//   views built before, and a cursor on a deleted row moves to the row that followed.
// - Positions are counted from 1 in the view.
// Values are stored typed, column by column: numbers of exact types never pass through double,
// NULL is distinct from every value. Equality filters and find() use hash indexes built on first
// use and kept current by edits, so they cost what the answer costs.
// Not thread-safe; one thread owns a recordset and its clones.
class Recordset {
public:
    static RecordsetPtr create();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // --- Schema: fields are appended before open().
    void appendField(const FieldDef& def); // EDatabaseError when open or the name exists
    void open();                           // an empty table with the appended fields
    bool isOpen() const;
    int fieldCount() const;
    const FieldDef& fieldDef(int field) const;
    int fieldIndex(QStringView name) const;   // ignoring case; -1 when absent
    int requireField(QStringView name) const; // EDatabaseError naming the field when absent

    // --- The view and its cursor.
    int recordCount() const; // rows in the view
    bool isEmpty() const { return recordCount() == 0; }
    bool bof() const;
    bool eof() const;
    void moveFirst();
    void moveLast();
    void moveNext();                        // past the last row: eof()
    void movePrevious();                    // before the first row: bof()
    int absolutePosition() const;           // 1..recordCount, 0 at BOF/EOF
    void setAbsolutePosition(int position); // EDatabaseError outside 1..recordCount

    // --- Values. The current row's (EDatabaseError at BOF/EOF), or any row of the view by
    // position without moving the cursor.
    Variant value(int field) const;
    bool isNull(int field) const;
    Variant valueAt(int position, int field) const;
    bool isNullAt(int position, int field) const;

    // --- Changes; EDatabaseError on a read-only clone. Values are converted to the field's type;
    // a value that does not convert or fit raises EVariantError/EDatabaseError and changes nothing.
    void setValue(int field, const Variant& value);
    // All or nothing: every value is converted first, then the row is changed.
    void setValues(const std::vector<std::pair<int, Variant>>& values);
    void addNew();        // a row of NULLs, current, at the end of the view
    void deleteCurrent(); // then current: the row that followed, or the last row

    // --- Filter and sort. A text that does not parse or names an unknown field raises
    // EFilterError and leaves the previous filter or sort in place. Both move to the first row.
    // Criteria: FilterParser.h; texts compare ignoring case, NULL satisfies no comparison. The
    // last views evaluated are kept per criteria and sort until the rows change, so switching a
    // filter off and on again costs nothing; the view of every row in row order (no criteria, no
    // sort), which fresh clones share too, is kept through edits, until rows are added or deleted.
    void setFilter(const QString& criteria); // "" shows every row
    const QString& filter() const;
    void setSort(const QString& sortText); // "vc_code", "VC_NAME DESC, vc_code ASC"; "" = insertion order
    const QString& sort() const;

    // A recordset over the same rows with its own cursor (on the first row), no filter, no sort.
    // A clone of a read-only recordset is read-only whatever is asked.
    RecordsetPtr clone(bool readOnly = true) const;
    bool isReadOnly() const;

    // First row of the view, from position `from` on, whose fields equal the values. Texts match
    // exactly, or ignoring case (Unicode simple case folding) with caseInsensitive; with
    // partialKey a text matches when it begins with the value. Numbers compare by value; a value
    // is converted to the field's type first, and one that does not convert matches nothing.
    // A Null value matches NULL fields only. Returns the position, 0 when none.
    struct FindOptions {
        bool caseInsensitive = false;
        bool partialKey = false;
    };
    int find(const std::vector<int>& fields, const std::vector<Variant>& values, FindOptions options,
             int from = 1) const;
    // The first row of the view, in the order of the texts of a text field ignoring case (equal
    // texts: the earlier row), whose text there begins with the prefix, ignoring case as filter
    // criteria compare texts. Every character of the prefix stands for itself: no wildcards, no
    // quotes. Returns the position, 0 when none; EDatabaseError for a field that holds no texts.
    // An ordered index of the field's texts, built on first use and again after rows were added
    // or the field's cells changed, makes it cost a binary search plus the rows that begin with
    // the prefix but are not in the view.
    int findPrefix(int field, QStringView prefix) const;

    // --- Bulk load, for readers of recordset files and for copying one recordset into another.
    // Faster than addNew/setValue: values go straight into column storage, no Variant.
    // A typed setter given a field of another kind converts as setValue does. Row by row, a
    // field set twice keeps the later value. A row or batch that is not ended when the appender
    // goes is dropped; while one is begun, make no other change to the rows.
    // Batches serve readers that convert values field by field: beginBatch(n) begins n rows, each
    // setter then gives the field's cell of the next of them (in row order), and endBatch() ends
    // them all; cells not given are NULL, one too many is an EDatabaseError.
    class RowAppender {
    public:
        explicit RowAppender(Recordset& target); // open and writable
        ~RowAppender();
        // Room for this many more rows, so that a load of known size grows its storage once;
        // texts and bytes get as much room per row as the rows so far take.
        void reserve(std::size_t rows);
        void beginBatch(std::size_t rows); // EDatabaseError while a row or a batch is begun
        void endBatch();
        void cancelBatch(); // drops the batch's rows
        // A batch's cells of one field for its next rows, in order; a view without data (the
        // default) stands for NULL, as does an empty optional.
        void setTextsUtf8(int field, std::span<const std::string_view> values);
        void setTexts(int field, std::span<const QStringView> values);
        void setInt64s(int field, std::span<const std::optional<std::int64_t>> values);
        void setNull(int field);
        void setBool(int field, bool value);
        void setInt64(int field, std::int64_t value);
        void setDouble(int field, double value);
        void setDecimal(int field, const Decimal& value);
        void setText(int field, QStringView value);
        void setTextUtf8(int field, std::string_view value);
        void setDateTime(int field, TDateTime value);
        void setBytes(int field, QByteArrayView value);
        void setValue(int field, const Variant& value); // converting, as setValue
        void endRow(); // fields not set are NULL; joins the view. EDatabaseError in a batch
    private:
        struct Private;
        std::unique_ptr<Private> d;
    };
    // Appends every row of the source's view, in view order: source field i into field i for
    // i < source.fieldCount(); further fields stay NULL. Types must have the same storage kind.
    // All or nothing: a value that does not fit its field (EDatabaseError) appends no row.
    void appendRowsFrom(const Recordset& source);

    // --- Whole fields, for work done field by field rather than row by row; in view order.
    // The field's values as integers, an empty optional for NULL; EDatabaseError unless the
    // field stores integers.
    std::vector<std::optional<std::int64_t>> integers(int field) const;
    // The Boolean field's values, 1 for true, 0 for false and for NULL; EDatabaseError for a field
    // that is no Boolean.
    std::vector<std::uint8_t> trueFlags(int field) const;
    // Sets the Boolean field of the first values.size() rows of the view (0 false, else true) as
    // one change of the rows. EDatabaseError on a read-only recordset, for a field that is no
    // Boolean and for more values than rows; nothing is changed then.
    void setBooleans(int field, std::span<const std::uint8_t> values);

    // For rows loaded again: takes copies of the indexes that `earlier`'s rows have built on fields
    // whose cells here are the very same, stored alike, instead of building them on first use.
    // Does nothing when either holds deleted rows or they differ in their fields or row count.
    void carryIndexesFrom(const Recordset& earlier);

    // Increases with every change of rows or values of the shared table.
    std::uint64_t generation() const;
    // Increases with every change of the field's cells and every row added or deleted; what is
    // worked out from the field alone stays good while it stays the same.
    std::uint64_t fieldGeneration(int field) const;
    // Bytes held for the rows (storage, indexes, views) and bytes of the values themselves
    // (numbers at their natural width, texts as UTF-16, one byte per Boolean).
    std::size_t bytesHeld() const;
    std::size_t valueBytes() const;

private:
    Recordset();
    struct Private;
    std::unique_ptr<Private> d;
};
