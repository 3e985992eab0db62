#pragma once

#include <QProcess>

#include <functional>

namespace lumagrid {

/// A headless Chromium with a throw-away profile, exchanging NUL-terminated messages with us. Neither its processes
/// nor its files outlast this object, or this program if it is killed.
class BrowserProcess {
public:
    struct Listener {
        std::function<void(QByteArray message)> received;
        /// The browser has taken in that many more of the bytes written to it.
        std::function<void(qint64 bytes)> taken;
        /// Gets a sentence that says what happened.
        std::function<void(QString reason)> ended;
    };

    /// Throws `Error` when no browser is installed.
    BrowserProcess(const QStringList& extraArguments, Listener listener);
    ~BrowserProcess();

    void write(const QByteArray& message);
    /// Returns at once; the listener hears of the end.
    void terminate() { m_keeper.terminate(); }

private:
    void readMessages();
    QString reasonForEnd() const;

    Listener m_listener;
    QByteArray m_partialMessage;
    QByteArray m_complaints;
    bool m_hasAnswered = false;
    QProcess m_keeper;
};

} // namespace lumagrid
