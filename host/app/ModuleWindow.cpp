#include "app/ModuleWindow.h"

#include "app/EmbedWindow.h"
#include "app/HostErrors.h"
#include "app/HostOptions.h"
#include "app/HostWindow.h"
#include "app/ModuleLibrary.h"
#include "app/Screenshot.h"
#include "app/VerificationSwitch.h"
#include "ui/TApplication.h"
#include "ui/WindowMessages.h"

#include <QApplication>
#include <QPointer>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Frees the window at the end of the run, unless its owner already has.
class WindowGuard {
public:
    explicit WindowGuard(QWidget* window) : m_window(window) {}
    ~WindowGuard() { delete m_window.data(); }
    WindowGuard(const WindowGuard&) = delete;
    WindowGuard& operator=(const WindowGuard&) = delete;

private:
    QPointer<QWidget> m_window;
};

// The window inside the host's own, which owns it from now on.
int showAndRun(QWidget& window, const std::function<void()>& firstRefresh, const HostOptions& options,
               const HostSession& session)
{
    auto* shown = new HostWindow(&window, session.operatorName, session.databaseName);
    const WindowGuard guard(shown);
    TApplication::instance().SetMainForm(shown);
    shown->show();
    if (firstRefresh)
        firstRefresh();
    // After what showing the window queued, as an outside caller would.
    if (options.accountSet)
        PostMessage(&window, AccountSetChangedMessage, SelectAccountSetCommand, *options.accountSet);
    if (options.screenshot.isEmpty())
        return QApplication::exec() == 0 ? ExitOk : ExitFailed;
    QString errorText;
    if (!saveScreenshot(*shown, options.screenshot, errorText)) {
        reportHostError(errorText);
        return ExitFailed;
    }
    return ExitOk;
}

} // namespace

int runModuleWindow(ModuleLibrary& module, const HostOptions& options, const HostSession& session)
{
    if (TShowMainWindowProc showMainWindow = options.embed ? nullptr : module.showMainWindow()) {
        std::int32_t status = -1;
        QWidget* window = showMainWindow(u"", 0, &status);
        if (!window) {
            reportHostError(u"模块没有创建主窗口（状态 %1）"_s.arg(status));
            return ExitFailed;
        }
        const WindowGuard guard(window);
        // The main window creates and loads its frame itself once it is shown.
        return showAndRun(*window, {}, options, session);
    }
    const TShowListProc showList = module.showList();
    if (!showList) {
        reportHostError(
            u"模块库 %1 没有导出入口 %2"_s.arg(module.filePath(), QString::fromLatin1(ShowListEntryName)));
        return ExitModuleMissing;
    }
    auto* embed = new EmbedWindow(showList, readVerificationInForce());
    const WindowGuard guard(embed);
    return showAndRun(
        *embed, [embed] { embed->refreshFrame(); }, options, session);
}
