#include "BrowserProcess.h"

#include <Storage/Error.h>

#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace lumagrid {

namespace {

// A killed program cannot clean up, so a shell stands between us and the browser. It owns the browser's process
// group and folder, and removes both when the browser ends or it is told to: by us, or by the kernel once we are gone.
constexpr auto keeperScript = R"sh(
clean() {
    trap '' HUP INT TERM
    if [ "$!" ]; then kill -KILL "$!" "-$!" 2>/dev/null; wait; fi
    rm -rf -- "$folder" 2>/dev/null || { sleep 1; rm -rf -- "$folder"; }
}
trap '' PIPE
trap exit HUP INT TERM
folder=
trap clean EXIT
folder=$(mktemp -d -t lumagrid-browser-XXXXXX) || exit
exec 3<&0 4>&1 >/dev/null
TMPDIR=$folder setsid "$@" "--user-data-dir=$folder/profile" &
exec 3<&- 4>&-
wait "$!"
)sh";

QString findExecutable()
{
    for (const char* name :
         {"chromium-headless-shell", "chrome-headless-shell", "chromium", "chromium-browser", "google-chrome"})
        if (const QString path = QStandardPaths::findExecutable(name); !path.isEmpty())
            return path;
    throw Error("Website capture needs a browser. Install the package chromium-headless-shell and try again.");
}

QStringList standardArguments()
{
    QStringList arguments{"--headless",
                          "--remote-debugging-pipe",
                          "--block-new-web-contents",
                          "--hide-scrollbars",
                          "--mute-audio",
                          "--force-color-profile=srgb",
                          "--disable-gpu",
                          "--disable-background-networking",
                          "--disable-breakpad",
                          "--disable-component-update",
                          "--disable-domain-reliability",
                          "--disable-extensions",
                          "--disable-sync",
                          "--no-first-run",
                          "--password-store=basic"};
    // Chromium refuses to run its sandbox as root.
    if (geteuid() == 0)
        arguments << "--no-sandbox";
    return arguments;
}

} // namespace

BrowserProcess::BrowserProcess(const QStringList& extraArguments, Listener listener) : m_listener(std::move(listener))
{
    const QString executable = findExecutable();
    m_keeper.setChildProcessModifier([program = getpid()] {
        // In a session of its own, the keeper survives a signal to our whole process group.
        setsid();
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != program)
            _exit(EXIT_FAILURE);
    });
    QObject::connect(&m_keeper, &QProcess::readyReadStandardOutput, [this] { readMessages(); });
    QObject::connect(&m_keeper, &QProcess::bytesWritten, [this](qint64 bytes) { m_listener.taken(bytes); });
    QObject::connect(&m_keeper, &QProcess::readyReadStandardError,
                     [this] { m_complaints = (m_complaints + m_keeper.readAllStandardError()).right(2000); });
    // Queued, as a process that cannot be started reports that from within `start`.
    QObject::connect(
        &m_keeper, &QProcess::stateChanged, &m_keeper,
        [this](QProcess::ProcessState state) {
            if (state == QProcess::NotRunning)
                m_listener.ended(reasonForEnd());
        },
        Qt::QueuedConnection);
    m_keeper.start("/bin/sh",
                   QStringList{"-c", keeperScript, "browser-keeper", executable} + standardArguments()
                       + extraArguments);
}

BrowserProcess::~BrowserProcess()
{
    m_keeper.disconnect();
    terminate();
    m_keeper.waitForFinished();
}

void BrowserProcess::write(const QByteArray& message)
{
    if (m_keeper.state() != QProcess::NotRunning)
        m_keeper.write(message + '\0');
}

void BrowserProcess::readMessages()
{
    m_hasAnswered = true;
    const QByteArray bytes = m_keeper.readAllStandardOutput();
    qsizetype start = 0;
    for (qsizetype end = 0; (end = bytes.indexOf('\0', start)) >= 0; start = end + 1) {
        m_partialMessage.append(bytes.constData() + start, end - start);
        m_listener.received(std::exchange(m_partialMessage, {}));
    }
    m_partialMessage.append(bytes.constData() + start, bytes.size() - start);
}

QString BrowserProcess::reasonForEnd() const
{
    if (m_hasAnswered)
        return "The browser quit unexpectedly.";
    const QString lastComplaint = QString::fromLocal8Bit(m_complaints).trimmed().section('\n', -1);
    return ("The browser could not be started. " + lastComplaint).trimmed();
}

} // namespace lumagrid
