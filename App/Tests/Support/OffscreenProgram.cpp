#include "OffscreenProgram.h"

#include <Editor/AnnotationClipboard.h>
#include <Export/DocumentBatchExport.h>
#include <ExportTestSupport/LiveExport.h>
#include <Glancer/ScreenshotImagesClient.h>
#include <Pagewalk/DocumentFiles.h>
#include <Statehold/WorkspaceClient.h>
#include <Statehold/WorkspaceEffects.h>

namespace lumagrid {

namespace {

QImage blankPage()
{
    QImage page(160, 100, QImage::Format_RGB32);
    page.fill(Qt::white);
    return page;
}

Task<WebCapture::Page> browse(QUrl url, Netprefs)
{
    co_await sleepFor(1);
    if (url.host().startsWith("broken"))
        throw Error("The page is broken.");
    co_return Image(blankPage());
}

SessionStore& openWorkspace(const QString& folder)
{
    useLiveExporters();
    dependency<WorkspaceClient>() = WorkspaceClient::liveValue();
    dependency<AnnotationClipboard>() = AnnotationClipboard::liveValue();
    dependency<DocumentBatchExportClient>() = DocumentBatchExportClient::liveValue();
    dependency<DocumentFiles>() = DocumentFiles::liveValue();
    dependency<ScreenshotImagesClient>() = ScreenshotImagesClient::liveValue();
    auto repository = std::make_unique<SessionStore>(folder);
    repository->websiteBrowser = browse;
    return useDependency<WorkspaceRuntime, WorkspaceRuntime>(std::move(repository)).repository();
}

} // namespace

OffscreenProgram::OffscreenProgram(const QString& home)
    : home(home), repository(openWorkspace(home + "/Data")),
      store(AppFeature::State(WorkspaceRuntime::shared().snapshot()), AppFeature::reduce)
{
    desktop.displayList[0].bounds = {0, 0, 160, 100};
    desktop.windowList = {{7, {10, 10, 100, 80}, "Novel", "Reader", 70}};
    blankPage().save(picture);
}

void OffscreenProgram::command(WorkspaceCommand command) const
{
    const auto effect = WorkspaceEffects::command(std::move(command), store->sharedWorkspace());
    const auto merge = [store = store](const std::any& answer) {
        store.send(std::any_cast<WorkspaceResponse>(answer));
    };
    m_answers.start([effect, merge] { return effect.body()({.send = merge}); });
}

void OffscreenProgram::changeSettings(const std::function<void(WorkspaceSnapshot&)>& change) const
{
    store.edit([change](AppFeature::State& state) { state.sharedWorkspace().withLock(change); });
}

QList<CaptureSession> checkedHistory(const QString& dataFolder)
{
    const QString file = dataFolder + '/' + DataFolder::sessions;
    const auto sessions = json::decode<QList<CaptureSession>>(QFile::exists(file) ? readFile(file) : "[]");
    QSet<QUuid> ids;
    for (const CaptureSession& session : sessions) {
        for (const CaptureFrame& frame : session.frames) {
            EXPECT_FALSE(ids.contains(frame.id)) << qPrintable(session.name);
            EXPECT_TRUE(QFile::exists(frame.pathIn(dataFolder))) << qPrintable(session.name);
            ids.insert(frame.id);
        }
    }
    return sessions;
}

} // namespace lumagrid
