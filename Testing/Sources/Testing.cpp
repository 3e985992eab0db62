/*
 * Drives Qt's event loop by hand so that tests can wait for asynchronous work, and lets GoogleTest
 * print Qt values. settle delivers what is already posted without waiting for timers, while
 * eventually blocks in the loop until a condition holds or time runs out. outputOf waits for its
 * process through eventually.
 */
#include "Testing.h"

#include <Storage/FolderLock.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTimer>

QT_BEGIN_NAMESPACE
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << testing::PrintToString(bytes.left(2000).toStdString());
}

void PrintTo(const QUuid& id, std::ostream* out)
{
    *out << id.toString().toStdString();
}
QT_END_NAMESPACE

namespace lumagrid {

void settle()
{
    struct Activity : QObject {
        bool seen = true;
        bool eventFilter(QObject*, QEvent* event) override
        {
            seen |= event->type() == QEvent::MetaCall;
            return false;
        }
    } activity;
    qApp->installEventFilter(&activity);
    // The flag starts true, so one pass is certain; a pass that delivers no MetaCall, the event
    // behind queued calls, is the last.
    while (std::exchange(activity.seen, false)) {
        QCoreApplication::sendPostedEvents();
        // The plain call can hold deferred deletions back until control returns to an event loop;
        // naming the type delivers them now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

bool eventually(const std::function<bool()>& condition, double seconds)
{
    const QDeadlineTimer deadline(qint64(seconds * 1000));
    QTimer tick;
    // Wakes the blocking wait below every 10 ms, so the deadline is checked even when no other
    // event arrives.
    tick.start(10);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

QString failureOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

QByteArray outputOf(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    const bool ended =
        process.waitForStarted() && eventually([&] { return process.state() == QProcess::NotRunning; }, 120);
    // A failure here does not stop the test: the output so far is still returned.
    EXPECT_TRUE(ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << qPrintable(program + ' ' + arguments.join(' ')) << ": " << process.readAllStandardError().constData();
    return process.readAllStandardOutput();
}

QStringList filesIn(const QString& folder)
{
    QStringList files =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    files.removeAll(FolderLock::fileName);
    return files;
}

} // namespace lumagrid
