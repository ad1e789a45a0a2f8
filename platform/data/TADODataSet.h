#pragma once

#include "data/Recordset.h"
#include "data/TDataSet.h"

#include <QString>

// A dataset over an in-memory Recordset. It holds a reference to its recordset: attaching
// another one releases the previous reference and opens the dataset on the new one. The
// dataset's cursor is the recordset's own (RecNo is its absolute position), and the recordset's
// filter is the dataset's while Filtered is on; move, filter and edit through the dataset so that
// its controls hear of it. Clones of the recordset are independent of the dataset.
class TADODataSet : public TDataSet {
    Q_OBJECT
public:
    explicit TADODataSet(QObject* parent = nullptr);
    ~TADODataSet() override;

    const RecordsetPtr& Recordset() const { return m_recordset; }
    // Opens the dataset on the recordset, which must be open (EDatabaseError); nullptr closes it.
    void SetRecordset(RecordsetPtr recordset);

    // The recordset's sort ("" without a recordset). Setting it settles an edit, applies the
    // text to the recordset (EFilterError for a bad text, nothing changed; EDatabaseError without
    // a recordset) and moves to the first record.
    QString Sort() const;
    void SetSort(const QString& sort);

protected:
    std::vector<FieldDef> openSource() override;
    int sourceRecordCount() const override;
    int sourcePosition() const override;
    void moveSource(int position) override;
    Variant sourceValue(int position, int column) const override;
    void writeSourceValues(const std::vector<std::pair<int, Variant>>& values) override;
    void appendSourceRow(const std::vector<std::pair<int, Variant>>& values) override;
    void deleteSourceRow() override;
    int findSourceRow(const std::vector<int>& columns, const std::vector<Variant>& values,
                      TLocateOptions options) const override;
    void applySourceFilter(const QString& criteria) override;
    bool sourceReadOnly() const override;

private:
    RecordsetPtr m_recordset;
};
