/*
 * Drives the export feature in tests from start to finish with its live clients.
 * useLiveExporters() replaces the dependencies first; then a test edits and selects pages by
 * title, and exportAs() sends the action and waits for the store to become idle.
 */
#include "LiveExport.h"

#include <Export/ExportClient.h>
#include <Loopout/LoopoutFeature.h>
#include <Moviemint/MoviemintFeature.h>
#include <Packout/PackoutFeature.h>
#include <Paperout/PaperoutFeature.h>
#include <Stillout/StilloutFeature.h>

namespace lumagrid {

ExportFormat named(const QString& name)
{
    // An unknown name is recorded as a failure without stopping the test, which goes on with PNG.
    const auto format = fromRawValue<ExportFormat>(name);
    EXPECT_TRUE(format) << qPrintable(name);
    return format.value_or(ExportFormat::png);
}

template <class... Clients> static void useLive()
{
    ((dependency<Clients>() = Clients::liveValue()), ...);
}

void useLiveExporters()
{
    useLive<ExportClient, LoopoutClient, MoviemintClient, PackoutClient, PaperoutClient, StilloutClient>();
}

QString LiveExport::exportAs(const QString& format, const std::optional<QString>& destination) const
{
    // Clears what an earlier export left, so that the URL and error read afterwards come from this
    // one.
    workspace.edit([](WorkspaceSnapshot& snapshot) { snapshot.lastExportURL = snapshot.error = std::nullopt; });
    store.send(ExportFeature::StartExport{named(format), destination});
    EXPECT_TRUE(eventually([this] { return store.isIdle(); }, 200));
    return workspace->lastExportURL.value_or(QString());
}

void LiveExport::editPage(QChar title, const std::function<void(CaptureFrame&)>& change) const
{
    // The frame has to be selected first, as editFrame() isn't told which one to change.
    workspace.store().selectedFrame = workspace.page(title).id;
    workspace.store().editFrame(change);
    settle();
}

void LiveExport::select(const QString& titles) const
{
    // A set, so a title given twice selects its page once.
    QSet<QUuid> selection;
    for (const QChar title : titles)
        selection.insert(workspace.page(title).id);
    workspace.store().exportSelection = selection;
    settle();
    workspace.edit([&](WorkspaceSnapshot& snapshot) { snapshot.exportSelection = selection; });
}

} // namespace lumagrid
