#pragma once

#include <QPointer>

class TDataSet;

// Holds a dataset's controls disabled for its lifetime, so that an exception cannot leave the
// counter unbalanced. A null dataset is allowed (nothing happens); a dataset destroyed meanwhile
// is not touched again.
class DisableControlsScope {
public:
    explicit DisableControlsScope(TDataSet* dataSet);
    ~DisableControlsScope();
    DisableControlsScope(const DisableControlsScope&) = delete;
    DisableControlsScope& operator=(const DisableControlsScope&) = delete;

private:
    QPointer<TDataSet> m_dataSet;
};

// Puts the dataset back on the record number it had, when the scope ends: a walk over the
// records leaves the user where they were, also when it fails. Nothing is moved on a dataset
// destroyed, closed or being edited meanwhile, nor when fewer records remain.
class RecNoScope {
public:
    explicit RecNoScope(TDataSet& dataSet);
    ~RecNoScope();
    RecNoScope(const RecNoScope&) = delete;
    RecNoScope& operator=(const RecNoScope&) = delete;

private:
    QPointer<TDataSet> m_dataSet;
    int m_recNo;
};

// Makes a visible record (by its RecNo) the dataset's active record while a grid paints it: the
// fields read that record, the cursor stays where it is and no data source hears anything.
// The current record shows its edit buffer as usual. Scopes nest; each restores the previous one.
// Only reading is meant inside the scope. EDatabaseError when the dataset is closed or the
// record number is outside 1..RecordCount.
class ActiveRecordScope {
public:
    ActiveRecordScope(TDataSet& dataSet, int recNo);
    ~ActiveRecordScope();
    ActiveRecordScope(const ActiveRecordScope&) = delete;
    ActiveRecordScope& operator=(const ActiveRecordScope&) = delete;

private:
    TDataSet& m_dataSet;
    int m_previousRecNo;
};
