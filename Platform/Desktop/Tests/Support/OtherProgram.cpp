/*
 * Starts a test program as a child process and follows it by two routes: the lines it prints and
 * the windows that the desktop lists. `told` gathers the printed lines, and places, pages, keys
 * and clicks are all read out of them. The constructor returns once the content has been drawn and
 * the window is listed, or after recording a test failure. Places arrive in device pixels and are
 * handed out in points.
 */
#include "OtherProgram.h"

#include <Desktop/Desktop.h>
#include <Testing/Testing.h>

#include <QGuiApplication>
#include <QThread>

#include <csignal>

namespace lumagrid {

OtherProgram::OtherProgram(Kind kind, QRect content, QString title)
{
    // The order matters: the pages program reads the title, x, y, width and height by position, so
    // the button's flag has to follow them.
    QStringList arguments{title};
    for (const int number : {content.x(), content.y(), content.width(), content.height()})
        arguments.append(QString::number(number));
    if (kind == Kind::pagesWithButton)
        arguments.append("--button");

    auto environment = QProcessEnvironment::systemEnvironment();
    // GTK takes only whole scales, so a ratio of 1.5 becomes 2.
    environment.insert("GDK_SCALE", QString::number(qRound(qGuiApp->devicePixelRatio())));
    // Makes Qt offer its controls to accessibility clients even when no assistive tool is
    // announced.
    environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(kind == Kind::controls ? PROGRAMS_FOLDER "/ControlsProgram" : PROGRAMS_FOLDER "/PagesProgram",
                    arguments);
    place("content");
    EXPECT_TRUE(eventually([this] { return window().id != 0; })) << "Is the real desktop in use?";
}

// A kill also ends a program that `freeze` has left stopped, which a polite request to quit would
// not.
OtherProgram::~OtherProgram()
{
    m_process.kill();
    m_process.waitForFinished();
}

DesktopWindow OtherProgram::window() const
{
    const QList<DesktopWindow> windows = dependency<Desktop>().windows();
    const auto found = std::ranges::find(windows, processID(), &DesktopWindow::processID);
    return found == windows.end() ? DesktopWindow() : *found;
}

// Takes in complete lines only and keeps them all, so asking for one prefix loses nothing for
// another and every answer covers the whole run. From "key Right" the prefix "key " leaves
// "Right".
QStringList OtherProgram::told(const QString& prefix)
{
    while (m_process.canReadLine())
        m_lines.append(QString::fromUtf8(m_process.readLine().trimmed()));
    QStringList rests;
    for (const QString& line : std::as_const(m_lines)) {
        if (line.startsWith(prefix))
            rests.append(line.mid(prefix.size()));
    }
    return rests;
}

QRectF OtherProgram::place(const QString& name)
{
    QString latest;
    const auto isDrawn = [&] {
        for (const QString& line : told("place ")) {
            // Everything from the fifth field on is the name, spaces included. A later line
            // replaces an earlier one, so the result follows a moved window.
            if (line.section(' ', 4) == name)
                latest = line;
        }
        return !latest.isEmpty();
    };
    EXPECT_TRUE(eventually(isDrawn)) << qPrintable(name) << " was never drawn.";
    const auto number = [&](int index) {
        return latest.section(' ', index, index).toInt() / qGuiApp->devicePixelRatio();
    };
    return {number(0), number(1), number(2), number(3)};
}

// Zero until a page has been told.
int OtherProgram::page()
{
    const QStringList pages = told("page ");
    return pages.isEmpty() ? 0 : pages.last().toInt();
}

void OtherProgram::focus() const
{
    Desktop& desktop = dependency<Desktop>();
    desktop.activateWindow(window().id);
    // Compares processes, not windows: any active window of the program will do.
    EXPECT_TRUE(eventually([&] { return desktop.activeWindow().value_or(DesktopWindow()).processID == processID(); }));
}

void OtherProgram::freeze() const
{
    // Stopped while it holds the X server to itself, a program stops every other client with it, and the test's own
    // pointer would never move: it is let run a moment and stopped again until the server answers others.
    const auto pid = pid_t(processID());
    for (int attempt = 0; attempt < 20; ++attempt) {
        kill(pid, SIGSTOP);
        QProcess asking;
        asking.start("xdotool", {"getmouselocation"});
        // An answer within a second shows that the server is free, and the program is left
        // stopped. Otherwise it is continued below and tried again, so after 20 failed attempts it
        // is running.
        if (asking.waitForFinished(1000) && asking.exitCode() == 0)
            return;
        asking.kill();
        asking.waitForFinished();
        kill(pid, SIGCONT);
        QThread::msleep(20);
    }
    ADD_FAILURE() << "The X server stopped answering while the program was stopped.";
}

void OtherProgram::close()
{
    // Looked up before the kill and used for the wait, since the process number is no longer
    // available once the program has ended.
    const quint32 id = window().id;
    m_process.kill();
    EXPECT_TRUE(eventually([&] {
        const QList<DesktopWindow> windows = dependency<Desktop>().windows();
        return std::ranges::find(windows, id, &DesktopWindow::id) == windows.end();
    }));
}

} // namespace lumagrid
