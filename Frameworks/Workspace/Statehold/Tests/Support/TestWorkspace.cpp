/*
 * Runs a real session store on a temporary folder and keeps a shared snapshot in step with it.
 * Changes reach the snapshot in two ways: a background task merges the runtime's published
 * updates, and `send` merges the answer to each command. Sessions are added to the store directly,
 * so they arrive by the first way. Reopening replaces store, snapshot and task together, while the
 * folder stays.
 */
#include "TestWorkspace.h"

#include <Flow/Background.h>
#include <Statehold/WorkspaceClient.h>
#include <Statehold/WorkspaceCommandQueue.h>
#include <Statehold/WorkspaceEffects.h>
#include <Testing/Testing.h>

namespace lumagrid {

// Runs until the stream ends or the scope that started it is reset.
static Task<> follow(Stream<RuntimeUpdate> updates, Shared<WorkspaceSnapshot> shared)
{
    while (const auto update = co_await updates.next())
        shared.withLock([&](WorkspaceSnapshot& snapshot) { snapshot.acceptRuntime(*update); });
}

TestWorkspace::TestWorkspace()
{
    // This assignment replaces whatever client was installed, so a wrapper around `execute` has to
    // be put on afterwards.
    dependency<WorkspaceClient>() = WorkspaceClient::liveValue();
    reopen();
}

TestWorkspace::~TestWorkspace()
{
    close();
}

void TestWorkspace::close()
{
    // The follower goes first, then the queue and the runtime. The wait at the end lets background
    // work finish before the folder is read again or removed.
    m_following.reset();
    detail::dependencySlot(typeid(WorkspaceCommandQueue)).reset();
    detail::dependencySlot(typeid(WorkspaceRuntime)).reset();
    waitForWorkers();
}

void TestWorkspace::reopen()
{
    close();
    auto& runtime = useDependency<WorkspaceRuntime, WorkspaceRuntime>(std::make_unique<SessionStore>(root()));
    // Copies of the earlier `Shared` keep the old state and are no longer followed.
    m_shared = Shared(runtime.snapshot());
    m_following.emplace().start(follow(runtime.updates(), m_shared));
}

QColor TestWorkspace::colorOf(QChar page)
{
    // 'a' is 97, and 97 * 47 % 360 gives hue 239; 'b' gives 286. The detour through `rgb()` yields
    // an RGB colour, because `QColor` does not compare equal across colour models.
    return QColor::fromHsv(page.unicode() * 47 % 360, 200, 220).rgb();
}

CaptureSession TestWorkspace::addSession(const QString& name, const QString& pages, QSize size)
{
    return add({.name = name,
                .isDocument = false,
                .outcome = CaptureOutcome::complete,
                .captureType = CaptureSession::tickshutter,
                .sourceLabel = name},
               pages, size);
}

CaptureSession TestWorkspace::addDocument(const QString& name, const QString& pages, QSize size)
{
    return add({.name = name, .isDocument = true}, pages, size);
}

CaptureSession TestWorkspace::add(CaptureSession session, const QString& pages, QSize size)
{
    for (const QChar page : pages) {
        const CaptureFrame frame{.filename = uuidText(QUuid::createUuid()) + ".png", .title = page};
        QImage pixels(size, QImage::Format_RGB32);
        pixels.fill(colorOf(page));
        EXPECT_TRUE(pixels.save(frame.pathIn(root())));
        session.frames.append(frame);
    }
    store().sessions.edit().prepend(session);
    store().selectSession(session.id);
    store().save();
    // Lets the follower merge the new session before the caller looks at the snapshot.
    settle();
    return session;
}

void TestWorkspace::send(WorkspaceCommand command) const
{
    const auto merge = [this](const std::any& answer) {
        WorkspaceEffects::receive(std::any_cast<const WorkspaceResponse&>(answer), m_shared);
    };
    const auto effect = WorkspaceEffects::command(std::move(command), m_shared);
    await(effect.body()({.send = merge}));
}

CaptureFrame TestWorkspace::page(QChar title) const
{
    // The selected session's frames come up twice in this list, which does not matter as the first
    // match wins.
    QList<CaptureFrame> frames = store().current() ? store().current()->frames : QList<CaptureFrame>();
    for (const CaptureSession& session : *store().sessions)
        frames += session.frames;
    for (const CaptureFrame& frame : std::as_const(frames))
        if (frame.title == title)
            return frame;
    throw std::logic_error("There is no such page.");
}

QString TestWorkspace::order() const
{
    QString titles;
    if (const CaptureSession* session = store().current())
        for (const CaptureFrame& frame : session->frames)
            titles += frame.title;
    return titles;
}

QList<CaptureSession> TestWorkspace::saved() const
{
    return json::decode<QList<CaptureSession>>(readFile(root() + '/' + DataFolder::sessions));
}

QStringList TestWorkspace::imageFiles() const
{
    // Background work may still be writing images.
    waitForWorkers();
    return QDir(root()).entryList({"*.png", "*.jpg", "*.webp"}, QDir::Files, QDir::Name);
}

} // namespace lumagrid
