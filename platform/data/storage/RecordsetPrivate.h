#pragma once

#include "data/Recordset.h"
#include "data/storage/RowTable.h"

#include <memory>

// What one recordset keeps besides the shared rows: its filter, sort, view and cursor.
struct Q_DECL_HIDDEN Recordset::Private {
    std::shared_ptr<RowTable> table = std::make_shared<RowTable>();
    bool readOnly = false;
    QString filterText;
    std::shared_ptr<const BoundNode> filter; // null: every row
    QString sortText;
    std::vector<SortKey> sortKeys;
    // Null for a fresh clone until first needed: then every live row below lazyLimit.
    std::shared_ptr<ViewRows> view;
    std::uint32_t lazyLimit = 0;
    // 0-based position in the view; -1 before the first row, the row count after the last.
    std::int64_t cursor = -1;
    // The table's deletion count the view has seen; deleted rows leave it on its next use.
    std::uint64_t seenDeletions = 0;

    void requireOpen() const;
    void requireWritable() const;
    void requireField(int field) const;
    // The column of a field that must store `kind`; otherwise EDatabaseError with `refusal`, whose
    // %1 is the field's name.
    const Column& requireKind(int field, StorageKind kind, const QString& refusal) const;
    // The view, with rows deleted elsewhere taken out.
    const ViewRows& rows();
    // The same, unshared so that it can change.
    ViewRows& mutableRows();
    // The view unshared, as it is (the caller accounts for deletions itself).
    ViewRows& detach();
    std::uint32_t currentRow();                                   // EDatabaseError at BOF/EOF
    static void requirePosition(int position, std::size_t count); // EDatabaseError outside 1..count
    std::uint32_t rowAt(int position);                            // the same check
    // Evaluates the criteria in the sort order, or takes the view from the cache, and moves to
    // the first row. Raises EFilterError before changing anything.
    void show(const QString& criteria, std::vector<SortKey> keys);

private:
    void dropDeletedRows();
};
