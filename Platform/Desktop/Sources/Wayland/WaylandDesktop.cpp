#include "WaylandDesktop.h"

#include "../AccessibleObject.h"
#include "../KeyTable.h"
#include "../OwnWindows.h"

#include <Flow/Background.h>
#include <Flow/Clock.h>
#include <Storage/Files.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <unistd.h>

namespace lumagrid {

namespace {

using namespace wayland;

constexpr auto noClicks = "Action Capture needs an X11 (Xorg) session: under Wayland no program may see the clicks "
                          "made in other programs.";

/// How long the first frame of a new stream may take.
constexpr double firstFrameTime = 1;
/// A frame composed before the compositor saw our windows go may still be on its way; quiet this long, none is.
constexpr double settleTime = 0.03;
/// A busy compositor takes this long to see that our windows went, and frames until then may show them.
constexpr double compositorLag = 0.06;
constexpr double longestSettle = 0.5;
/// A window of ours that has gone may have changed nothing on the display that is shot: a still screen sends no frame,
/// and after this the newest one held is what the screen shows.
constexpr double stillTime = 0.05;
/// How long a page may take to answer a key that a run posted; a key that changes nothing gives no frame.
constexpr double keyAnswerTime = 0.25;
/// How long our windows stay invisible after a screenshot, in case another follows.
constexpr double showOursAfter = 0.15;
/// How long a session outside a run stays open after its last screenshot.
constexpr double idleTime = 20;

constexpr std::pair<quint64, quint32> modifierKeysyms[] = {
    {KeyStroke::shift, 0xffe1}, {KeyStroke::ctrl, 0xffe3}, {KeyStroke::alt, 0xffe9}, {KeyStroke::super, 0xffeb}};

QRectF inPoints(const QRect& pixels)
{
    const double ratio = qGuiApp->devicePixelRatio();
    return {QPointF(pixels.topLeft()) / ratio, QSizeF(pixels.size()) / ratio};
}

/// The windows on screen that the accessibility bus knows, with their sizes but not where they are. Blocks.
QList<DesktopWindow> accessibleWindows()
{
    using Role = AccessibleObject::Role;
    QList<DesktopWindow> windows;
    for (const AccessibleObject& application : AccessibleObject::applications()) {
        const std::vector<AccessibleObject> frames = application.children();
        const auto facts = AccessibleObject::facts(
            frames, AccessibleObject::roleFact | AccessibleObject::stateFact | AccessibleObject::extentsFact);
        for (size_t index = 0; index < frames.size(); ++index) {
            const AccessibleObject::Facts& fact = facts[index];
            const bool isWindow = fact.role == Role::frame || fact.role == Role::window || fact.role == Role::dialog;
            if (isWindow && fact.isShowing) {
                windows.append(
                    {0, QRectF(QPointF(), fact.extents.size()), frames[index].name(), application.program().name, 0});
            }
        }
    }
    return windows;
}

/// Whether the window of these pixels, on a display of any whole scale, could be the one of this size.
bool isOfSize(QSize pixels, QSizeF size)
{
    return std::ranges::any_of(std::array{1, 2, 3}, [&](int scale) { return (size * scale).toSize() == pixels; });
}

/// A shared window comes without its title: it is the one that the accessibility bus knows of that size in pixels,
/// where that is only one. Blocks.
DesktopWindow namedWindow(quint32 id, QSize pixels)
{
    QList<DesktopWindow> found = accessibleWindows();
    found.removeIf([&](const DesktopWindow& window) { return !isOfSize(pixels, window.frame.size()); });
    DesktopWindow window = found.size() == 1
        ? found.front()
        : DesktopWindow{0, {}, QString("%1 × %2").arg(pixels.width()).arg(pixels.height()), "Window", 0};
    window.id = id;
    window.frame = inPoints(QRect(QPoint(), pixels));
    return window;
}

/// Whether the window is still on screen, as far as the accessibility bus tells: one that it does not know is taken
/// for closed. Blocks.
bool isStillShown(const DesktopWindow& window)
{
    return std::ranges::any_of(accessibleWindows(), [&](const DesktopWindow& shown) {
        return shown.title == window.title && shown.application == window.application;
    });
}

} // namespace

/// Notes when a window of ours goes from the screen: frames composed before the compositor saw it go still show it.
class WaylandDesktop::OurWindowsGone : public QObject {
public:
    double last = 0;

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && object->isWindowType())
            last = monotonicSeconds();
        return false;
    }
};

/// Our windows made invisible to the compositor while they are in the way of screenshots, and shown again after.
class WaylandDesktop::OurWindowsAside {
public:
    ~OurWindowsAside() { restore(); }

    /// What a window that has just been made invisible looked like, and where, in points.
    struct Look {
        QImage pixels;
        QRectF place;
    };

    /// The windows that had to be made invisible, which the compositor leaves out only in a later frame.
    QList<Look> add(QRectF rect, OwnWindows own)
    {
        const QList<QWindow*> panels = ownPanels();
        QList<Look> added;
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            const bool kept = own == OwnWindows::panels && panels.contains(window);
            if (!window->isVisible() || !window->handle() || window->opacity() == 0
                || !window->frameGeometry().intersects(rect.toAlignedRect()) || kept)
                continue;
            if (QWidget* widget = QWidget::find(window->winId()))
                added.append({widget->grab().toImage(), QRectF(window->geometry())});
            m_windows.append({window, window->opacity()});
            window->setOpacity(0);
        }
        if (!added.isEmpty())
            QGuiApplication::sync();
        return added;
    }

    /// Whether the frame, which shows `bounds`, still shows one of the windows as it looked.
    static bool showsAny(const QList<Look>& looks, const QImage& frame, QRectF bounds)
    {
        constexpr int samples = 6;
        const double scale = frame.width() / bounds.width();
        return std::ranges::any_of(looks, [&](const Look& look) {
            int same = 0, seen = 0;
            for (int row = 1; row <= samples; ++row) {
                for (int column = 1; column <= samples; ++column) {
                    const QPointF offset(look.place.width() * column / (samples + 1),
                                         look.place.height() * row / (samples + 1));
                    const QPoint inFrame = ((look.place.topLeft() + offset - bounds.topLeft()) * scale).toPoint();
                    const QPoint inLook = (offset * look.pixels.devicePixelRatio()).toPoint();
                    if (!frame.rect().contains(inFrame) || !look.pixels.rect().contains(inLook))
                        continue;
                    ++seen;
                    same += (frame.pixel(inFrame) & 0xffffff) == (look.pixels.pixel(inLook) & 0xffffff);
                }
            }
            return seen > 0 && same * 10 >= seen * 9;
        });
    }

    void restore()
    {
        for (const auto& [window, opacity] : std::exchange(m_windows, {})) {
            if (window)
                window->setOpacity(opacity);
        }
    }

private:
    QList<std::pair<QPointer<QWindow>, qreal>> m_windows;
};

WaylandDesktop::WaylandDesktop(QString tokenFile)
    : BasicDesktop(QString()), m_tokenFile(std::move(tokenFile)), m_aside(std::make_unique<OurWindowsAside>()),
      m_gone(std::make_unique<OurWindowsGone>())
{
    qApp->installEventFilter(m_gone.get());
    m_idleEnd.setSingleShot(true);
    QObject::connect(&m_idleEnd, &QTimer::timeout, [this] { m_idle.reset(); });
    m_showOurs.setSingleShot(true);
    QObject::connect(&m_showOurs, &QTimer::timeout, [this] { m_aside->restore(); });
}

WaylandDesktop::~WaylandDesktop() = default;

std::optional<QString> WaylandDesktop::whyMissing(Permission permission) const
{
    return PortalSession::whatIsMissing(permission == Permission::accessibility);
}

QList<DesktopWindow> WaylandDesktop::windows() const
{
    if (const auto reason = whyMissing(Permission::screenRecording))
        throw Error(*reason);
    if (!m_window)
        return {};
    // Wayland tells no program where another's window is, only its size, which follows the newest frame.
    DesktopWindow window = m_window->window;
    if (const QImage pixels = m_window->sharing->streams.value(0).second->newest().pixels; !pixels.isNull())
        window.frame.setSize(inPoints(pixels.rect()).size());
    return {window};
}

std::optional<DesktopWindow> WaylandDesktop::activeWindow() const
{
    // Wayland names no other program's window; it tells us only whether the keyboard is ours.
    const QWindow* window = QGuiApplication::focusWindow();
    if (!window)
        return std::nullopt;
    return DesktopWindow{quint32(window->winId()), window->frameGeometry(), window->title(),
                         QGuiApplication::applicationDisplayName(), QCoreApplication::applicationPid()};
}

Task<QImage> WaylandDesktop::captureScreen(QRectF rect, OwnWindows own)
{
    if (const auto reason = whyMissing(Permission::screenRecording))
        throw Error(*reason);
    const std::shared_ptr<Sharing> sharing = co_await sharingForShot();
    const auto shown = std::ranges::find_if(sharing->streams, [&](const auto& entry) {
        return !entry.first.isWindow && holds(inPoints(entry.first.bounds), rect.center());
    });
    if (shown == sharing->streams.end())
        throw Error("That display is not among those shared with Lumagrid.");
    const QRectF bounds = inPoints(shown->first.bounds);
    const std::shared_ptr<FrameStream> stream = shown->second;

    Frame frame = stream->newest();
    if (frame.serial == 0)
        frame = co_await stream->frameAfter(0, firstFrameTime);
    // Shown again only a moment after the last screenshot: hiding them anew at once would change nothing on the
    // screen, and no frame would come.
    m_showOurs.stop();
    if (own == OwnWindows::panels)
        m_aside->restore();
    const QList<OurWindowsAside::Look> looks = m_aside->add(rect, own);
    const bool hidden = !looks.isEmpty();
    // A still screen sends no frame, so the newest one is the screen now unless something was asked of it since:
    // a key that this run posted, or a window of ours made invisible or gone.
    const auto key = sharing->framesBeforeKey.find(stream.get());
    const bool keyOwed = key != sharing->framesBeforeKey.end();
    const quint64 beforeKey = keyOwed ? *key : 0;
    if (keyOwed)
        sharing->framesBeforeKey.erase(key);
    const bool goneOwed =
        frame.arrival < m_gone->last + compositorLag && monotonicSeconds() < m_gone->last + compositorLag + stillTime;
    {
        // Also when the screenshot is cancelled.
        const std::shared_ptr<void> showAgain(nullptr, [this](void*) { m_showOurs.start(int(showOursAfter * 1000)); });
        if (hidden) {
            // Making our windows invisible changes the screen, so a frame without them comes.
            frame = co_await stream->settledFrameAfter(frame.serial,
                                                       {longestSettle, settleTime, compositorLag, longestSettle});
            // A busy compositor may be later still.
            for (int late = 0; late < 10 && OurWindowsAside::showsAny(looks, frame.pixels, bounds); ++late)
                frame = co_await stream->frameAfter(frame.serial, longestSettle);
        } else if (keyOwed) {
            frame = co_await stream->settledFrameAfter(beforeKey, {keyAnswerTime, settleTime, 0, longestSettle});
        } else if (goneOwed) {
            frame = co_await stream->settledFrameAfter(frame.serial, {stillTime, settleTime, 0, longestSettle});
        }
    }
    if (frame.pixels.isNull())
        throw Error("No picture of the display has come from the desktop yet.");
    const double scale = frame.pixels.width() / bounds.width();
    const QRect part =
        QRectF((rect.topLeft() - bounds.topLeft()) * scale, rect.size() * scale).toAlignedRect() & frame.pixels.rect();
    co_return frame.pixels.copy(part);
}

Task<WindowShot> WaylandDesktop::captureWindow(quint32 id)
{
    if (!m_window || m_window->window.id != id)
        throw Error("The window is closed or no longer shared.");
    // Kept while the frame comes, even if the window closes meanwhile.
    const std::shared_ptr<Sharing> sharing = m_window->sharing;
    const QPointF origin = m_window->window.frame.topLeft();
    const Frame frame = co_await currentFrame(sharing->streams.value(0).second);
    if (frame.pixels.isNull())
        throw Error("No picture of the window has come from the desktop yet.");
    co_return WindowShot{frame.pixels, QRectF(origin, inPoints(frame.pixels.rect()).size())};
}

Task<Frame> WaylandDesktop::currentFrame(const std::shared_ptr<FrameStream>& stream)
{
    Frame frame = stream->newest();
    if (frame.serial == 0)
        frame = co_await stream->frameAfter(0, firstFrameTime);
    if (const std::shared_ptr<Sharing> run = m_sharing.lock()) {
        if (const auto key = run->framesBeforeKey.find(stream.get()); key != run->framesBeforeKey.end()) {
            const quint64 beforeKey = *key;
            run->framesBeforeKey.erase(key);
            frame = co_await stream->settledFrameAfter(beforeKey, {keyAnswerTime, settleTime, 0, longestSettle});
        }
    }
    co_return frame;
}

Task<std::optional<quint32>> WaylandDesktop::chooseWindow()
{
    if (const auto reason = whyMissing(Permission::screenRecording))
        throw Error(*reason);
    std::shared_ptr<Sharing> sharing;
    try {
        // Not remembered: the window stays shared for as long as it is the one chosen.
        sharing = co_await openSharing({.sources = SourceChoice::window, .remembered = false});
    } catch (const DialogCancelled&) {
        co_return std::nullopt;
    }
    const Frame first = co_await sharing->streams.value(0).second->frameAfter(0, firstFrameTime);
    const quint32 id = ++m_windowsChosen;
    m_window = ChosenWindow{co_await background([id, pixels = first.pixels.size()] { return namedWindow(id, pixels); }),
                            sharing};
    co_return id;
}

void WaylandDesktop::pressKey(KeyStroke stroke)
{
    const std::shared_ptr<Sharing> sharing = m_sharing.lock();
    if (!sharing || !sharing->session || !sharing->session->hasKeyboard())
        throw Error("Keys reach other programs only while a capture shares the keyboard.");
    const KeyTableRow* key = findKey([&](const KeyTableRow& row) { return row.code == stroke.code; });
    if (!key)
        return;
    // The screenshot after it waits for the page to answer.
    for (const auto& [shared, stream] : sharing->streams)
        sharing->framesBeforeKey.insert(stream.get(), stream->newest().serial);
    const PortalSession& session = *sharing->session;
    for (const auto& [bit, keysym] : modifierKeysyms) {
        if (stroke.modifiers & bit)
            session.sendKeysym(keysym, true);
    }
    // A key that types is pressed by its place, as X numbers it, so that any layout gives what was recorded.
    constexpr quint32 evdevOffset = 8;
    for (const bool pressed : {true, false}) {
        if (key->place)
            session.sendKeycode(key->place - evdevOffset, pressed);
        else
            session.sendKeysym(key->keysym, pressed);
    }
    for (const auto& [bit, keysym] : modifierKeysyms) {
        if (stroke.modifiers & bit)
            session.sendKeysym(keysym, false);
    }
}

Watch WaylandDesktop::watchKeys(std::function<void(KeyStroke)>)
{
    throw Error(noClicks);
}

Watch WaylandDesktop::watchClicks(std::function<void(QPointF, quint64)>)
{
    throw Error(noClicks);
}

Watch WaylandDesktop::watchEvents(std::function<void(DesktopEvent)> handler)
{
    return std::make_shared<std::pair<Watch, Watch>>(BasicDesktop::watchEvents(handler), m_sharingEvents.add(handler));
}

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

std::optional<QString> WaylandDesktop::keyboardAdvice() const
{
    return QString("Under Wayland no program may bring another's window forward: the keys go to the window that has "
                   "the keyboard. Click that window during the countdown. The desktop asks at every run before it "
                   "shares the keyboard.");
}

std::optional<QString> WaylandDesktop::whyNoClickCapture() const
{
    return QString(noClicks);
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
