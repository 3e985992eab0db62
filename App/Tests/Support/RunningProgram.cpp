#include "RunningProgram.h"

#include <Storage/Json.h>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace lumagrid {

namespace {

constexpr double patience = 60;

void xdotool(const QStringList& arguments)
{
    outputOf("xdotool", arguments);
}

QStringList moveTo(QPoint point)
{
    const QPoint pixel = point * qGuiApp->devicePixelRatio();
    return {"mousemove", QString::number(pixel.x()), QString::number(pixel.y())};
}

bool isControl(const AccessibleItem& item)
{
    return !QStringList{"label", "filler", "panel", "frame", "dialog"}.contains(item.role);
}

} // namespace

RunningProgram::RunningProgram(const std::function<void(const QString&)>& prepare)
{
    // What the program opens on the desktop would start a real browser or file manager there, whose window takes
    // the keys whenever it comes up; the program's own windows are under test here, so the opening is recorded.
    createFolder(m_home.filePath("tools"));
    const QString opener = m_home.filePath("tools/xdg-open");
    writeFile(opener, QString("#!/bin/sh\necho \"$1\" >>\"" + m_home.filePath("opened") + "\"\n").toUtf8());
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::ExeOwner);
    if (prepare) {
        createFolder(dataFolder(), FolderAccess::ownerOnly);
        prepare(dataFolder());
    }
    start();
}

RunningProgram::~RunningProgram()
{
    stop();
}

QString RunningProgram::executable()
{
    return QCoreApplication::applicationDirPath() + "/lumagrid";
}

QProcessEnvironment RunningProgram::environment() const
{
    auto variables = QProcessEnvironment::systemEnvironment();
    variables.insert("XDG_DATA_HOME", m_home.path());
    variables.insert("PATH", m_home.filePath("tools") + ":" + variables.value("PATH"));
    variables.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    // The desktop's libraries keep caches to the end; our own code is checked for leaks where it runs in-process.
    variables.insert("ASAN_OPTIONS", "detect_leaks=0");
    return variables;
}

QStringList RunningProgram::opened() const
{
    const QString log = m_home.filePath("opened");
    return QFile::exists(log) ? QString::fromUtf8(readFile(log)).split('\n', Qt::SkipEmptyParts) : QStringList();
}

QList<CaptureSession> RunningProgram::sessions() const
{
    const QString file = dataFolder() + "/sessions.json";
    return QFile::exists(file) ? json::decode<QList<CaptureSession>>(readFile(file)) : QList<CaptureSession>();
}

void RunningProgram::start()
{
    m_process.setProcessEnvironment(environment());
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    // The window at its least usual size, centred, so that the other programs of a test stand clear of it on any
    // test desktop.
    m_process.start(executable(), {"-geometry", "924x618"});
    m_process.waitForStarted();
    waitFor("File");
}

void RunningProgram::stop()
{
    m_process.terminate();
    EXPECT_TRUE(eventually([this] { return !isRunning(); }, patience)) << "The program did not end.";
    EXPECT_TRUE(m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0) << "The program failed.";
}

void RunningProgram::kill()
{
    m_process.kill();
    m_process.waitForFinished();
}

std::optional<AccessibleItem> RunningProgram::find(const QString& name, const QString& role) const
{
    const auto rank = [](const AccessibleItem& item) {
        return std::tuple(isControl(item), item.enabled, item.role == "menu item" && item.window > 1, item.window);
    };
    std::optional<AccessibleItem> best;
    for (const AccessibleItem& item : items()) {
        const bool named = name.endsWith('*') ? item.name.startsWith(name.chopped(1)) : item.name == name;
        if (named && (role.isEmpty() || item.role == role) && (!best || rank(item) > rank(*best)))
            best = item;
    }
    return best;
}

void RunningProgram::require(const QString& what, const std::function<bool()>& condition) const
{
    if (eventually([&] { return !isRunning() || condition(); }, patience) && isRunning())
        return;
    QStringList shown;
    for (const AccessibleItem& item : items())
        if (!item.name.isEmpty())
            shown.append(item.name + (item.enabled ? "" : " (disabled)"));
    throw Error(QString("Waited in vain for %1. On screen: %2").arg(what, shown.join(" | ")));
}

AccessibleItem RunningProgram::waitFor(const QString& name, const QString& role) const
{
    std::optional<AccessibleItem> item;
    require(name, [&] { return (item = find(name, role)).has_value(); });
    return *item;
}

void RunningProgram::waitUntilGone(const QString& name) const
{
    require(name + " to go", [&] { return !find(name); });
}

QPoint RunningProgram::reach(const QString& name, const QString& role) const
{
    QRect last;
    require(name + " to be within reach", [&] {
        const auto item = find(name, role);
        if (!item || !item->enabled || std::exchange(last, item->rect) != item->rect)
            return false;
        if (const QRect area = item->hiddenBy; !area.isEmpty())
            clickAt({area.left() + 4, area.center().y()}, item->rect.center().y() < area.top() ? 4 : 5, 2);
        return item->hiddenBy.isEmpty();
    });
    return last.center();
}

void RunningProgram::choose(const QString& menu, const QString& item) const
{
    click(menu);
    click(item, "menu item");
}

void RunningProgram::fill(const QString& field, const QString& text) const
{
    click(field);
    press("ctrl+a");
    if (text.isEmpty())
        press("BackSpace");
    else
        type(text);
}

void RunningProgram::choosePath(const QString& path) const
{
    require("a file panel", [&] {
        return std::ranges::any_of(items(), [](const AccessibleItem& item) {
            return item.focused && (item.name == "File name:" || item.name == "Directory:");
        });
    });
    press("ctrl+a");
    type(path);
    // The first may only close the list of completions.
    require("the file panel to close", [&] {
        if (!find("Look in:"))
            return true;
        press("Return");
        return eventually([&] { return !find("Look in:"); }, 3);
    });
}

void RunningProgram::clickAt(QPoint point, int button, int count)
{
    xdotool(moveTo(point) << "click" << "--repeat" << QString::number(count) << "--delay" << "20"
                          << QString::number(button));
}

void RunningProgram::drag(QPoint from, QPoint to)
{
    constexpr int steps = 8;
    QStringList gesture = moveTo(from) << "mousedown" << "1";
    for (int step = 1; step <= steps; ++step)
        gesture << "sleep" << "0.03" << moveTo(from + (to - from) * step / steps);
    xdotool(gesture << "sleep" << "0.05" << "mouseup" << "1");
}

void RunningProgram::type(const QString& text)
{
    xdotool({"type", "--", text});
}

void RunningProgram::press(const QString& keys)
{
    xdotool({"key", keys});
}

void RunningProgram::screenshot(const QString& path)
{
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
}

} // namespace lumagrid
