#pragma once

#include "app/FrameContext.h"
#include "contract/PlugInContract.h"
#include "contract/WorkStatus.h"
#include "ui/TForm.h"

#include <QPointer>

class TqeComboBook;

// The host's own window around the module's settings frame: an account-set selector ("cbztbh")
// above the frame, which the window creates through SHOW_ZEPLO_PLUS_LIST and whose context
// callback it answers from the selector. Choosing another account set reloads the frame; so does
// the message that selects an account set (AccountSetChangedMessage), as in the main window.
// The window owns the frame. Its status (IWorkStatus) is the frame's, when the frame tells one,
// with the selector's account set and rights.
class EmbedWindow : public TForm, public IWorkStatus {
    Q_OBJECT
    Q_INTERFACES(IWorkStatus)
public:
    // Raises Exception when the module returns no frame; whatever the module raises passes on.
    EmbedWindow(TShowListProc showList, bool verificationInForce);
    ~EmbedWindow() override;

    QWidget* frame() const { return m_frame; }
    TqeComboBook& selector() const { return *m_selector; }

    // Reloads the frame through its refresh action, which asks the context anew; errors go to
    // the application's error display.
    void refreshFrame();

    WorkStatus status() override;
    void setStatusListener(std::function<void()> listener) override;

private:
    TqeComboBook* m_selector;
    FrameContext m_context;
    QPointer<QWidget> m_frame;
};
