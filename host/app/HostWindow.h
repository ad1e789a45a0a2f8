#pragma once

#include "contract/WorkStatus.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

class QLabel;

// The host's presentation of the window it shows (the module's main window, or its own window
// around the frame): the window inside, a title naming the operator, the operator's role on the
// account set, the set and the database, and a status bar with the current tab's rows, the
// accounts that differ between the copies and the time of the latest load. What it shows comes
// from the window's IWorkStatus; a window without it gets the operator and database only.
// Closing the window inside closes this one. It owns the window and fits the screen it opens on.
// With titleInside the title is also shown in a line above the window inside ("lblTitle"), for
// a view that has no title bar (a VNC viewer's).
class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    HostWindow(QWidget* content, const QString& operatorName, const QString& databaseName,
               bool titleInside = false);
    ~HostWindow() override;

    QWidget* content() const { return m_content; }
    // Reads the status now; the window otherwise does so once the events of a change have run.
    void updateStatus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void scheduleUpdate();
    void fitToScreen();

    QPointer<QWidget> m_content;
    IWorkStatus* m_status;
    QString m_operatorName;
    QString m_databaseName;
    QLabel* m_rows;
    QLabel* m_differences;
    QLabel* m_refreshed;
    QLabel* m_title = nullptr;
    bool m_updateScheduled = false;
};
