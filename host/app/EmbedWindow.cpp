/*
 * Places a frame created by the module under an account-set selector and keeps the two in step.
 * The selector feeds the context that the frame asks for through a callback, and a new choice runs
 * the frame's refresh action. The order of life matters: selector, then context, then frame on the
 * way up, and the frame first on the way down.
 */
#include "app/EmbedWindow.h"

#include "Qepubedit.h"
#include "core/Exception.h"
#include "core/HandlerErrors.h"
#include "ui/TAction.h"
#include "ui/TComponent.h"
#include "ui/TLabel.h"
#include "ui/TPanel.h"

using namespace Qt::StringLiterals;

namespace {

// Called from the constructor's initializer list, because m_context needs the selector before the
// constructor's body runs.
TqeComboBook* createSelector(QWidget* window)
{
    auto* panel = new TPanel(window, u"Panel2"_s);
    panel->SetBevelOuter(bvNone);
    panel->SetAlign(alTop);
    panel->SetHeight(42);
    auto* label = new TLabel(panel, u"lblZTBH"_s);
    label->SetCaption(u"账套"_s);
    label->SetBounds(8, 12, label->Width(), label->Height());

    auto* selector = new TqeComboBook(panel);
    selector->setObjectName(u"cbztbh"_s);
    selector->SetBookType(u"基金账套"_s);
    selector->SetEntryID(0);
    selector->SetShowEditButton(true);
    selector->SetMultiSelect(false);
    selector->SetItemHeight(16);
    selector->setGeometry(36, 8, 190, 20);
    return selector;
}

} // namespace

EmbedWindow::EmbedWindow(TShowListProc showList, bool verificationInForce)
    : TForm(nullptr, u"qeHostWindow"_s), m_selector(createSelector(this)),
      m_context(*m_selector, verificationInForce)
{
    SetCaption(u"头寸表科目设置"_s);
    SetLayoutFont(u"宋体"_s, 13);
    SetClientSize(1104, 600);
    // The frame keeps the callback and its opaque value for its lifetime, which ends with this
    // window; m_context lives exactly as long.
    m_frame = showList(this, 1, &FrameContext::callback, m_context.userData());
    if (!m_frame)
        throw Exception(u"模块没有创建设置框架"_s);
    // Connected only once the frame exists, since refreshFrame searches it for its action.
    m_selector->OnChange = [this](QObject*) { refreshFrame(); };
    // The message the module's main window takes, so that callers need not tell the windows apart.
    SetMessageHandler(AccountSetChangedMessage, [this](const TMessage& message) {
        // Other commands are ignored. LParam carries the account set's number, which the selector
        // takes as text: 7 becomes "7".
        if (message.WParam == SelectAccountSetCommand)
            m_selector->SelectByID(QString::number(message.LParam));
    });
}

EmbedWindow::~EmbedWindow()
{
    // Before m_context goes, which the frame calls back.
    delete m_frame;
}

void EmbedWindow::refreshFrame()
{
    runHandler([this] {
        // The action is found by its object name at each refresh, so a frame that lacks acRefresh
        // raises an error here and not when the window is created.
        auto* refresh = findComponent<TAction>(m_frame, u"acRefresh");
        if (!refresh)
            throw Exception(u"设置框架没有刷新动作 acRefresh"_s);
        refresh->Execute();
    });
}

WorkStatus EmbedWindow::status()
{
    // The cast gives null for a frame that does not implement IWorkStatus; the status then starts
    // from defaults and holds only the selector's values.
    auto* frameStatus = qobject_cast<IWorkStatus*>(m_frame.data());
    WorkStatus status = frameStatus ? frameStatus->status() : WorkStatus();
    // These three replace whatever the frame reported for them.
    status.accountSetId = m_selector->SelectedID();
    status.accountSetCaption = m_selector->SelectedCaption();
    status.grant = m_selector->Grant();
    return status;
}

void EmbedWindow::setStatusListener(std::function<void()> listener)
{
    if (auto* frameStatus = qobject_cast<IWorkStatus*>(m_frame.data()))
        frameStatus->setStatusListener(std::move(listener));
}
