#pragma once

#include <Flow/Shared.h>
#include <Statehold/WorkspaceRuntime.h>
#include <Storage/Files.h>

#include <QColor>

namespace lumagrid {

/// The real runtime on a temporary data folder, behind the live client, with a shared snapshot that follows its
/// updates as the window's does. Install a `FakeDesktop` or `ManualClock` before making one, and a `CommandLog` after.
class TestWorkspace {
public:
    TestWorkspace();
    ~TestWorkspace();

    /// Both add a selected session at the front, with a frame titled by each letter of `pages`, all of `colorOf` it.
    CaptureSession addSession(const QString& name, const QString& pages, QSize size = {64, 40});
    CaptureSession addDocument(const QString& name, const QString& pages, QSize size = {64, 40});
    static QColor colorOf(QChar page);

    /// For a feature's state. `reopen` makes a new one.
    const Shared<WorkspaceSnapshot>& shared() const { return m_shared; }
    const WorkspaceSnapshot* operator->() const { return &*m_shared; }
    void edit(const std::function<void(WorkspaceSnapshot&)>& change) const { m_shared.withLock(change); }
    /// Sends the command as a feature does, waits for its answer and merges it.
    void send(WorkspaceCommand command) const;

    SessionStore& store() const { return WorkspaceRuntime::shared().repository(); }
    QString root() const { return m_folder.filePath("Data"); }
    /// A path outside the data folder, for files to import or export.
    QString scratchPath(const QString& name) const { return m_folder.filePath(name); }

    /// The first frame with that title, looking in the selected session first.
    CaptureFrame page(QChar title) const;
    /// The titles of the selected session's frames, joined.
    QString order() const;
    /// The sessions as they are on disk.
    QList<CaptureSession> saved() const;
    /// The image files in the data folder, sorted.
    QStringList imageFiles() const;

    /// Starts over from the data folder, as the next launch does.
    void reopen();

private:
    CaptureSession add(CaptureSession session, const QString& pages, QSize size);
    void close();

    TemporaryFolder m_folder;
    Shared<WorkspaceSnapshot> m_shared{{}};
    std::optional<TaskScope> m_following;
};

} // namespace lumagrid
