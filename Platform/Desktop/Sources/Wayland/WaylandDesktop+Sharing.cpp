#include "WaylandParts.h"

#include <Flow/Background.h>
#include <Flow/Clock.h>
#include <Storage/Files.h>

#include <QFileInfo>
#include <QTimer>

#include <unistd.h>

namespace lumagrid {

using namespace wayland;

namespace {

/// How long a session outside a run stays open after its last screenshot.
constexpr double idleTime = 20;

} // namespace

Task<Watch> WaylandDesktop::shareScreen(bool keys, quint32 window)
{
    if (const auto reason = whyMissing(keys ? Permission::accessibility : Permission::screenRecording))
        throw Error(*reason);
    if (window == 0) {
        m_idle.reset();
        const std::shared_ptr<Sharing> sharing = co_await openSharing({SourceChoice::monitors, keys, storedToken()});
        m_sharing = sharing;
        co_return sharing;
    }
    // The chosen window is shared already; a run that presses keys asks for the keyboard alone.
    constexpr auto gone = "The chosen window is closed or no longer shared. Choose it again.";
    if (!m_window || m_window->window.id != window)
        throw Error(gone);
    const std::shared_ptr<Sharing> chosen = m_window->sharing;
    const std::shared_ptr<Sharing> run =
        keys ? co_await openSharing({SourceChoice::none, true}) : std::make_shared<Sharing>();
    if (!m_window || m_window->sharing != chosen)
        throw Error(gone);
    run->window = chosen;
    run->streams = chosen->streams;
    run->isShared = true;
    m_sharing = run;
    co_return run;
}

Task<std::shared_ptr<WaylandDesktop::Sharing>> WaylandDesktop::sharingForShot()
{
    if (const auto sharing = m_sharing.lock())
        co_return sharing;
    // Outside a run, thumbnails and the pickers' stills come from a session of the displays alone, which the
    // desktop restores without a dialog after the first time. It ends when it has not been used for a while.
    while (m_openingIdle)
        co_await sleepFor(0.05);
    if (!m_idle) {
        m_openingIdle = true;
        try {
            m_idle = co_await openSharing({SourceChoice::monitors, false, storedToken()});
        } catch (...) {
            m_openingIdle = false;
            throw;
        }
        m_openingIdle = false;
    }
    m_idleEnd.start(idleTime * 1000);
    co_return m_idle;
}

Task<std::shared_ptr<WaylandDesktop::Sharing>> WaylandDesktop::openSharing(PortalSession::Options options)
{
    const auto sharing = std::make_shared<Sharing>();
    const std::weak_ptr<Sharing> weak = sharing;
    const auto end = [this, weak, alive = std::weak_ptr<bool>(m_alive)](DesktopEvent why) {
        const auto ending = weak.lock();
        if (alive.lock() && ending && ending->isShared && !std::exchange(ending->hasEnded, true))
            ended(ending, why);
    };
    sharing->session = co_await PortalSession::open(options, [end](bool byThePerson) {
        end(byThePerson ? DesktopEvent::sharingStopped : DesktopEvent::sharingLost);
    });
    // A token serves once: the session answers with the next.
    const QString& kept = sharing->session->restoreToken();
    if (options.sources == SourceChoice::monitors && !kept.isEmpty() && kept != options.restoreToken) {
        createFolder(QFileInfo(m_tokenFile).path(), FolderAccess::ownerOnly);
        writeFile(m_tokenFile, kept.toUtf8());
    }
    const int remote = sharing->session->streams().isEmpty() ? -1 : sharing->session->openPipeWireRemote();
    try {
        for (const SharedStream& shared : sharing->session->streams()) {
            // The portal says that sharing stopped, and that comes a moment after the stream's own end.
            const auto lost = [end] { QTimer::singleShot(500, qApp, [end] { end(DesktopEvent::sharingLost); }); };
            sharing->streams.append(
                {shared, std::make_shared<FrameStream>(dup(remote), shared.node, shared.isWindow, lost)});
        }
    } catch (...) {
        close(remote);
        throw;
    }
    if (remote >= 0)
        close(remote);
    // Mutter drops the first key of a new keyboard.
    if (options.keys) {
        sharing->session->sendKeysym(modifierKeysyms[0].second, true);
        sharing->session->sendKeysym(modifierKeysyms[0].second, false);
    }
    sharing->isShared = true;
    co_return sharing;
}

void WaylandDesktop::ended(const std::shared_ptr<Sharing>& sharing, DesktopEvent why)
{
    if (m_idle == sharing)
        m_idle.reset();
    const bool isRunning = [&] {
        const std::shared_ptr<Sharing> run = m_sharing.lock();
        return run && (run == sharing || run->window == sharing);
    }();
    if (!m_window || m_window->sharing != sharing) {
        if (isRunning)
            m_sharingEvents.notify(why);
        return;
    }
    // A window that closes ends its sharing just as a stop from the top bar does. Closed, it leaves its run to ask for
    // another source, as on any desktop.
    m_ending.start([this, sharing, why, isRunning, window = m_window->window]() -> Task<> {
        const bool stopped =
            why == DesktopEvent::sharingStopped && co_await background([=] { return isStillShown(window); });
        if (m_window && m_window->sharing == sharing)
            m_window.reset();
        if (isRunning && stopped)
            m_sharingEvents.notify(why);
    });
}

bool WaylandDesktop::sharingWouldAsk() const
{
    return !m_sharing.lock() && !m_idle && !remembersSharing();
}

QString WaylandDesktop::storedToken() const
{
    return remembersSharing() ? QString::fromUtf8(readFile(m_tokenFile)).trimmed() : QString();
}

bool WaylandDesktop::remembersSharing() const
{
    return QFileInfo::exists(m_tokenFile);
}

void WaylandDesktop::forgetSharing()
{
    removeFile(m_tokenFile);
}

} // namespace lumagrid
