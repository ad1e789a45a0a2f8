#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

// What the module's window and frame tell a host that shows them, for the host's own window title
// and status bar: where the operator is and what the current tab holds. The module's own texts are
// not touched; the host words these values itself.
struct WorkStatus {
    QString accountSetId;      // empty while no account set is selected or loaded
    QString accountSetCaption; // "code_name" of the set as the selector shows it; may be empty
    std::int32_t grant = 0;    // the operator's rights on the set: 1 change, 4 verify, 8 reject
    QString tabCaption;        // the current tab, in the module's words
    int rowsShown = 0;         // rows the current tab's grid shows (collapsed branches hide rows)
    int accountCount = 0;      // accounts in the current tab's copy
    int differingAccounts = 0; // accounts whose switches differ between the two copies
    QDateTime lastRefresh;     // when the latest load ended; invalid before the first
};

// Found with qobject_cast<IWorkStatus*> on the module's main window or its settings frame.
class IWorkStatus {
public:
    virtual WorkStatus status() = 0;
    // Called on the UI thread whenever status() may answer something new (several times in a row
    // during a reload, so a listener should only schedule its update). It replaces an earlier
    // listener; an empty one removes it.
    virtual void setStatusListener(std::function<void()> listener) = 0;

protected:
    ~IWorkStatus() = default;
};

#define QE_WORK_STATUS_IID "{D737CE4E-D2D0-4BCB-84B4-6BB237D25A1D}"
Q_DECLARE_INTERFACE(IWorkStatus, QE_WORK_STATUS_IID)
