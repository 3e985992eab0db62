#include "LumagridApp.h"

#include "SingleInstance.h"

#include <Desktop/Desktop.h>
#include <Flow/Clock.h>
#include <Statehold/WorkspaceClient.h>
#include <Statehold/WorkspaceCommandQueue.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/eventfd.h>

namespace lumagrid {

namespace {

/// Calls `handler` from the event loop when the process is asked to end, as at logout.
void onTerminationSignal(QObject* owner, const std::function<void()>& handler)
{
    static const int descriptor = eventfd(0, EFD_CLOEXEC);
    auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [=] {
        notifier->setEnabled(false);
        handler();
    });
    for (const int number : {SIGTERM, SIGINT, SIGHUP})
        std::signal(number, [](int) { eventfd_write(descriptor, 1); });
}

Task<> until(std::function<bool()> condition, double patience = 15)
{
    const double deadline = dependency<Clock>().now() + patience;
    while (!condition() && dependency<Clock>().now() < deadline)
        co_await sleepFor(0.01);
}

} // namespace

LumagridApp::LumagridApp()
    : m_store(AppFeature::State(dependency<WorkspaceClient>().load()), AppFeature::reduce),
      m_window(m_store, [this] { quit(); })
{
    SingleInstance::listen(m_store->root(), &m_window, [] { dependency<Desktop>().activateApplication(); });
    onTerminationSignal(&m_window, [this] { quit(); });
    m_window.show();
}

void LumagridApp::quit()
{
    if (m_tasks.isIdle())
        m_tasks.start(windDown());
}

Task<> LumagridApp::windDown()
{
    m_window.hide();
    // The last keystroke's edit and the run's outcome are still to be saved.
    m_store.send(AppFeature::Recording{RuntapeFeature::Finish{}});
    WorkspaceCommandQueue& commands = WorkspaceCommandQueue::shared();
    // A short import gets to finish. A long one keeps the pages that it has, and lets the commands behind it through.
    co_await until([&] { return commands.isIdle(); }, 1);
    commands.hurry();
    co_await until([&] { return commands.isIdle() && !m_store->running(); });
    // An export takes its unfinished file with it.
    m_store.cancelEffects();
    co_await until([this] { return m_store.isIdle(); });
    QCoreApplication::exit();
}

} // namespace lumagrid
