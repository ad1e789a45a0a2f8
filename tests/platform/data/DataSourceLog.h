#pragma once

#include "data/TDataSource.h"

#include <QObject>
#include <QString>
#include <QStringList>

using namespace Qt::StringLiterals;

// Everything a data source says while the log lives, in order: "scrolled(3)", "state", "dataset" ...
class DataSourceLog {
public:
    explicit DataSourceLog(TDataSource& source)
    {
        QObject::connect(&source, &TDataSource::dataSetChanged, &m_context,
                         [this] { m_log << u"dataset"_s; });
        connectRecNo(source, &TDataSource::recordChanged, u"changed");
        connectRecNo(source, &TDataSource::recordInserted, u"inserted");
        connectRecNo(source, &TDataSource::recordDeleted, u"deleted");
        connectRecNo(source, &TDataSource::scrolled, u"scrolled");
        QObject::connect(&source, &TDataSource::activeChanged, &m_context,
                         [this](bool active) { m_log << (active ? u"active"_s : u"inactive"_s); });
        QObject::connect(&source, &TDataSource::stateChanged, &m_context, [this] { m_log << u"state"_s; });
    }

    // The entries since the last take, joined by blanks.
    QString take()
    {
        const QString text = m_log.join(u' ');
        m_log.clear();
        return text;
    }

private:
    void connectRecNo(TDataSource& source, void (TDataSource::*signal)(int), QStringView name)
    {
        QObject::connect(&source, signal, &m_context, [this, name = name.toString()](int recNo) {
            m_log << name + u'(' + QString::number(recNo) + u')';
        });
    }

    QObject m_context; // connections end with the log
    QStringList m_log;
};
