/*
 * Each scope notes or changes one thing of a TDataSet when built and puts it back when destroyed,
 * so early returns and exceptions restore it too. DisableControlsScope and RecNoScope hold a
 * QPointer, which becomes null when the dataset dies; ActiveRecordScope holds a plain reference,
 * so its dataset must outlive it.
 */
#include "data/DataSetScopes.h"

#include "data/TDataSet.h"

using namespace Qt::StringLiterals;

DisableControlsScope::DisableControlsScope(TDataSet* dataSet) : m_dataSet(dataSet)
{
    if (m_dataSet)
        m_dataSet->DisableControls();
}

DisableControlsScope::~DisableControlsScope()
{
    if (m_dataSet)
        m_dataSet->EnableControls();
}

RecNoScope::RecNoScope(TDataSet& dataSet) : m_dataSet(&dataSet), m_recNo(dataSet.RecNo()) {}

RecNoScope::~RecNoScope()
{
    // In browse state a move within the records cannot fail, so nothing throws from here.
    if (m_dataSet && m_dataSet->State() == dsBrowse && m_recNo >= 1 && m_recNo <= m_dataSet->RecordCount())
        m_dataSet->SetRecNo(m_recNo);
}

ActiveRecordScope::ActiveRecordScope(TDataSet& dataSet, int recNo)
    : m_dataSet(dataSet), m_previousRecNo(dataSet.m_scopeRecNo)
{
    // Checked before m_scopeRecNo changes: when a constructor throws, no destructor runs to
    // restore it.
    if (recNo < 1 || recNo > dataSet.RecordCount())
        dataSet.raiseError(u"Cannot paint record %1 of %2"_s.arg(recNo).arg(dataSet.RecordCount()));
    dataSet.m_scopeRecNo = recNo;
}

ActiveRecordScope::~ActiveRecordScope()
{
    m_dataSet.m_scopeRecNo = m_previousRecNo;
}
