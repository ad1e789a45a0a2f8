#pragma once

#include "grid/TColumnEh.h"

#include <QStringView>
#include <memory>
#include <vector>

class TDBGridEhPrivate;

// Default: the grid makes one column per field of its dataset, again at every dataset change.
// Customized: the columns are the owner's and stay as they are.
enum TDBGridColumnsState { csDefault, csCustomized };

// The columns of a grid, in display order; owns them. Adding, deleting or moving a column, or
// changing one, makes the collection customized (keeping the columns it has).
class TDBGridColumnsEh {
public:
    explicit TDBGridColumnsEh(TDBGridEhPrivate& grid) : m_grid(grid) {}
    ~TDBGridColumnsEh();
    TDBGridColumnsEh(const TDBGridColumnsEh&) = delete;
    TDBGridColumnsEh& operator=(const TDBGridColumnsEh&) = delete;

    TDBGridEh* Grid() const;
    int Count() const { return int(m_columns.size()); }
    TColumnEh* operator[](int index) const { return Items(index); }
    TColumnEh* Items(int index) const; // nullptr outside 0..Count-1

    TColumnEh* Add();             // appended
    TColumnEh* Insert(int index); // clamped into 0..Count
    void Delete(int index);       // no-op outside 0..Count-1
    void Move(int from, int to);  // no-op when either is outside 0..Count-1
    void Clear();
    int IndexOf(const TColumnEh* column) const; // -1 when not one of these
    // The first column whose field name equals the name, ignoring case; nullptr when none.
    TColumnEh* FindByFieldName(QStringView fieldName) const;

    TDBGridColumnsState State() const { return m_state; }
    // Setting csDefault rebuilds the columns from the dataset's fields at once.
    void setState(TDBGridColumnsState state);

private:
    friend class TColumnEh;
    friend class TDBGridEhPrivate;
    void columnChanged(TColumnEh& column, TColumnEh::Change change);
    void customize();
    // The grid's own rebuild of default columns: no change makes the collection customized.
    void rebuildDefault(const QStringList& fieldNames);

    TDBGridEhPrivate& m_grid;
    std::vector<std::unique_ptr<TColumnEh>> m_columns;
    TDBGridColumnsState m_state = csDefault;
    bool m_rebuilding = false;
};
