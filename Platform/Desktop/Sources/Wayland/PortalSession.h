#pragma once

#include <Flow/Task.h>
#include <Storage/Error.h>

#include <QObject>
#include <QRect>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace lumagrid::wayland {

/// A stream that the person has agreed to share.
struct SharedStream {
    quint32 node = 0;
    /// In the compositor's logical pixels; empty for a window, which may move.
    QRect bounds;
    bool isWindow = false;
};

/// The sources that the person may choose from in the portal's dialog; none for a session of the keyboard alone.
enum class SourceChoice { monitors, window, none };

/// The person cancelled the system's dialog.
class DialogCancelled : public Error {
public:
    using Error::Error;
};

/// A screen-sharing session of the desktop portal, with the keyboard when asked for, from the person's answer until
/// it is dropped. ScreenCast alone can be restored without a dialog; the keyboard, on portal version 1, cannot.
class PortalSession {
public:
    struct Options {
        SourceChoice sources = SourceChoice::monitors;
        bool keys = false;
        /// Of an earlier answer; empty for none.
        QString restoreToken;
        /// Whether the desktop is asked for a token that spares a later session the dialog.
        bool remembered = true;
    };

    /// Shows the system's dialog unless the token spares it. Throws with a sentence when refused, as
    /// `DialogCancelled` when the person cancelled it. `ended` is called
    /// once, on the main thread, when the desktop ends the session on the person's word (true) or the portal goes.
    static Task<std::shared_ptr<PortalSession>> open(Options options, std::function<void(bool byThePerson)> ended);
    ~PortalSession();
    PortalSession(const PortalSession&) = delete;
    PortalSession& operator=(const PortalSession&) = delete;

    const QList<SharedStream>& streams() const { return m_streams; }
    /// Spares the next session its dialog; empty when the desktop gave none.
    const QString& restoreToken() const { return m_restoreToken; }
    bool hasKeyboard() const { return m_keys; }
    /// A new connection to PipeWire that shows only the shared streams. The caller owns the descriptor.
    int openPipeWireRemote() const;
    void sendKeysym(quint32 keysym, bool pressed) const;
    void sendKeycode(quint32 evdevCode, bool pressed) const;

    /// What the portal lacks for sharing the screen, and for the keyboard too when `keys`; nothing when it has all.
    static std::optional<QString> whatIsMissing(bool keys);

private:
    PortalSession() = default;
    void sendKey(const char* method, quint32 key, bool pressed) const;

    QString m_handle;
    bool m_keys = false;
    QList<SharedStream> m_streams;
    QString m_restoreToken;
    std::unique_ptr<QObject> m_listener;
};

} // namespace lumagrid::wayland
