#pragma once

#include "AccessibleTree.h"

#include <Pixelkern/CaptureSession.h>
#include <Storage/Files.h>
#include <Testing/Testing.h>

#include <QProcess>

namespace lumagrid {

/// The real program on the test's desktop, worked by accessible names with real pointer and key events.
///
/// A name is matched whole, or as a prefix when it ends in "*". Of several items with one name, a control is taken
/// before a label and a newer window before an older. Whatever is waited for in vain throws, listing what is on screen.
/// The program must end cleanly when this is dropped.
class RunningProgram {
public:
    /// Starts it on a data folder of its own, which `prepare` may fill first.
    explicit RunningProgram(const std::function<void(const QString& dataFolder)>& prepare = {});
    ~RunningProgram();

    static QString executable();
    QProcessEnvironment environment() const;
    QString dataFolder() const { return m_home.filePath("Lumagrid"); }
    /// The sessions and documents as they are on disk now.
    QList<CaptureSession> sessions() const;
    /// The addresses it has asked the desktop to open, such as a folder to show, oldest first.
    QStringList opened() const;

    void start();
    /// Asks it to end, as logging out does, and expects it to.
    void stop();
    void kill();
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    qint64 processID() const { return m_process.processId(); }

    QList<AccessibleItem> items() const { return accessibleItemsOf(processID()); }
    /// Looks once. An empty `role` is any.
    std::optional<AccessibleItem> find(const QString& name, const QString& role = {}) const;
    AccessibleItem waitFor(const QString& name, const QString& role = {}) const;
    void waitUntilGone(const QString& name) const;

    /// Waits until the item is enabled and stands still, scrolls it into view and answers its centre.
    QPoint reach(const QString& name, const QString& role = {}) const;
    void click(const QString& name, const QString& role = {}) const { clickAt(reach(name, role)); }
    /// Opens a menu and clicks one of its items.
    void choose(const QString& menu, const QString& item) const;
    /// Replaces what a field holds.
    void fill(const QString& field, const QString& text) const;
    /// Answers the file panel that is about to open.
    void choosePath(const QString& path) const;

    /// Points are those of `AccessibleItem::rect`. Button 3 is the right one, 4 and 5 the wheel.
    static void clickAt(QPoint point, int button = 1, int count = 1);
    static void drag(QPoint from, QPoint to);
    static void type(const QString& text);
    /// A combination as xdotool spells it, such as "ctrl+shift+z".
    static void press(const QString& keys);
    /// Saves the whole desktop as an image, for a person to look at.
    static void screenshot(const QString& path);

private:
    void require(const QString& what, const std::function<bool()>& condition) const;

    TemporaryFolder m_home;
    QProcess m_process;
};

} // namespace lumagrid
