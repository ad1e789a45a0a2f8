/*
 * Keeps one process-wide list of live actions and runs their update handlers when the main
 * thread's event loop is about to wait. Registering an action also tries to hook the dispatcher.
 * Two flags in the shared state limit the passes: one lets a single idle pass through between
 * awake signals, the other turns away a pass started from within a pass.
 */
#include "ui/ActionUpdates.h"

#include "core/HandlerErrors.h"
#include "ui/TAction.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QScopedValueRollback>
#include <algorithm>
#include <vector>

namespace {
struct IdleState {
    std::vector<TAction*> actions; // in creation order
    QPointer<QAbstractEventDispatcher> dispatcher;
    bool running = false;
    bool passedSinceAwake = false;
};

IdleState& state()
{
    static IdleState idle;
    return idle;
}

void idlePass()
{
    IdleState& idle = state();
    // Only awake clears this flag, so a second aboutToBlock before the next awake runs nothing.
    if (idle.passedSinceAwake)
        return;
    idle.passedSinceAwake = true;
    runActionUpdates();
}

// Hooks the main thread's event loop, once per dispatcher (a new application brings a new one).
void hookEventLoop()
{
    IdleState& idle = state();
    QAbstractEventDispatcher* dispatcher =
        QCoreApplication::instance()
            ? QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread())
            : nullptr;
    // With no dispatcher yet, nothing is hooked and the next registration tries again. The
    // QPointer goes null with its dispatcher, so a successor at the same address is still hooked.
    if (!dispatcher || dispatcher == idle.dispatcher)
        return;
    idle.dispatcher = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, idlePass);
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher,
                     [] { state().passedSinceAwake = false; });
}
} // namespace

void runActionUpdates()
{
    IdleState& idle = state();
    if (idle.running)
        return;
    const QScopedValueRollback guard(idle.running, true);
    // Handlers may create or destroy actions (closing a window, building a menu).
    std::vector<QPointer<TAction>> pass(idle.actions.begin(), idle.actions.end());
    // Walks a snapshot, since a registration would invalidate iterators into the live vector. A
    // destroyed action reads as null here, and one created meanwhile waits for the next pass.
    for (const QPointer<TAction>& action : pass) {
        if (action && action->OnUpdate && action->IsInUse())
            runHandler([&action] { action->Update(); });
    }
}

namespace detail {
void registerAction(TAction* action)
{
    hookEventLoop();
    state().actions.push_back(action);
}

void unregisterAction(TAction* action)
{
    std::erase(state().actions, action);
}
} // namespace detail
