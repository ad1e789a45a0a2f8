#pragma once

#include <QObject>

class TDataSet;

// The link between one dataset and the controls that show it (a grid binds to a data source,
// never to the dataset). objectName is the component name ("dsData"). Several data sources may
// watch one dataset; a data source whose dataset is destroyed forgets it and says "dataset changed".
//
// Signals, each after the change, none while the dataset's controls are disabled or a painter
// holds a record scope (see TDataSet):
// - dataSetChanged: anything may differ, the fields included (a new recordset, filter, sort,
//   reopening, the end of EnableControls, another dataset): read everything again.
// - recordChanged: the values of the record at recNo changed (Post, or Cancel of a changed record).
// - recordInserted / recordDeleted: a posted Append added the record at recNo; Delete removed it.
// - scrolled: the cursor moved; recNo is the new current record.
// - activeChanged: the dataset was opened or closed.
// - stateChanged: TDataSet::State changed.
class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(QObject* parent = nullptr);
    ~TDataSource() override;

    TDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet* dataSet); // sends dataSetChanged when it changes

Q_SIGNALS:
    void dataSetChanged();
    void recordChanged(int recNo);
    void recordInserted(int recNo);
    void recordDeleted(int recNo);
    void scrolled(int recNo);
    void activeChanged(bool active);
    void stateChanged();

private:
    friend class TDataSet;
    void forgetDataSet();

    TDataSet* m_dataSet = nullptr;
};
