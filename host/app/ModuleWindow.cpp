#include "app/ModuleWindow.h"

#include "app/EmbedWindow.h"
#include "app/HostErrors.h"
#include "app/HostOptions.h"
#include "app/HostWindow.h"
#include "app/ModuleLibrary.h"
#include "app/Screenshot.h"
#include "app/VerificationSwitch.h"
#include "qefaLib/AccountBook.h"
#include "ui/TApplication.h"
#include "ui/WindowMessages.h"

#include <QApplication>
#include <QPointer>
#include <algorithm>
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

// Has the window select the account set asked for on the command line, when the operator has a
// right on it; otherwise it stays on the first set it opened with, and the operator is told.
void selectAskedAccountSet(QWidget& window, qint64 accountSet)
{
    const QString id = QString::number(accountSet);
    std::vector<AccountBook> books;
    QString errorText;
    const bool known = fetchAccountBooks(u"基金账套"_s, 0, books, errorText);
    // Without the list (or, as the host stops first for an operator who sees no set, without a set
    // to offer) the window's own load says why.
    if (!known || books.empty() ||
        std::any_of(books.begin(), books.end(), [&](const AccountBook& book) { return book.id == id; })) {
        PostMessage(&window, AccountSetChangedMessage, SelectAccountSetCommand, accountSet);
        return;
    }
    reportHostWarning(u"您没有账套 %1 的权限，已打开账套 %2"_s.arg(id, books.front().caption()));
}

// The window inside the host's own, which owns it from now on.
int showAndRun(QWidget& window, const std::function<void()>& firstRefresh, const HostOptions& options,
               const HostSession& session)
{
    auto* shown = new HostWindow(&window, session.operatorName, session.databaseName, session.titleInWindow);
    const WindowGuard guard(shown);
    TApplication::instance().SetMainForm(shown);
    shown->show();
    if (firstRefresh)
        firstRefresh();
    // After what showing the window queued, as an outside caller would.
    if (options.accountSet)
        selectAskedAccountSet(window, *options.accountSet);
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
