#pragma once

#include "data/TDataSet.h"

#include <QString>

// Whether a table's dataset has rows to act on.
inline bool hasRows(const TDataSet* dataSet)
{
    return dataSet != nullptr && dataSet->Active() && !dataSet->IsEmpty();
}

// Puts a dataset's filter text and record number back when the scope ends, also after an error;
// restore() does it early and lets its own errors through. Setting the filter again, even
// unchanged, lets rows that the account tree edited behind the dataset join or leave its view.
class ViewRestoreScope {
public:
    explicit ViewRestoreScope(TDataSet& dataSet)
        : m_dataSet(dataSet), m_filter(dataSet.Filter()), m_recNo(dataSet.RecNo())
    {
    }
    ~ViewRestoreScope()
    {
        if (m_pending) {
            try {
                restore();
            } catch (...) { // the error that ends the scope is the one to report
            }
        }
    }
    ViewRestoreScope(const ViewRestoreScope&) = delete;
    ViewRestoreScope& operator=(const ViewRestoreScope&) = delete;

    void restore()
    {
        m_pending = false;
        m_dataSet.SetFilter(m_filter);
        if (m_recNo > 0 && m_recNo <= m_dataSet.RecordCount())
            m_dataSet.SetRecNo(m_recNo);
    }

private:
    TDataSet& m_dataSet;
    QString m_filter;
    int m_recNo;
    bool m_pending = true;
};
