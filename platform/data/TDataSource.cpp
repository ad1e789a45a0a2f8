/*
 * Keeps the link between a data source and its dataset matched on both sides: SetDataSet detaches
 * from the old dataset before attaching to the new one, while forgetDataSet, which the dataset
 * calls, only clears the pointer.
 */
#include "data/TDataSource.h"

#include "data/TDataSet.h"

TDataSource::TDataSource(QObject* parent) : QObject(parent) {}

TDataSource::~TDataSource()
{
    if (m_dataSet)
        m_dataSet->detachSource(this);
}

void TDataSource::SetDataSet(TDataSet* dataSet)
{
    if (dataSet == m_dataSet)
        return;
    if (m_dataSet)
        m_dataSet->detachSource(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->attachSource(this);
    Q_EMIT dataSetChanged();
}

void TDataSource::forgetDataSet()
{
    m_dataSet = nullptr;
    Q_EMIT dataSetChanged();
}
