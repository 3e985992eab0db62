/*
 * Builds the tools view on prepared states and checks the export folder's text and which buttons
 * can be pressed. No import really runs; its state is set in the store directly.
 */
#include <StateholdTestSupport/CommandLog.h>
#include <Testing/TestStore.h>
#include <Testing/Widgets.h>
#include <Tools/ToolsView.h>

#include <QDir>
#include <QTemporaryDir>

using namespace lumagrid;
using Feature = ToolsFeature;

TEST(Tools, NameTheExportFolderThatOpensAndSayWhenNoneIsChosen)
{
    const QTemporaryDir folder;
    const QString pages = folder.filePath("Pages");
    // The folder has to exist on disk, because the view asks the file system whether the last
    // export is a folder.
    ASSERT_TRUE(QDir().mkdir(pages));
    struct Case {
        QString chosen;
        std::optional<QString> lastExport;
        QString shown;
    };
    // A chosen folder wins over the last export. "Guide.pdf" is never created, so it counts as a
    // file and its parent is named, while "Pages" is named itself.
    for (const auto& [chosen, lastExport, shown] :
         {Case{"/srv/exports", folder.filePath("Guide.pdf"), "/srv/exports"},
          {"", folder.filePath("Guide.pdf"), "No folder chosen · the last export went to " + folder.path()},
          {"", pages, "No folder chosen · the last export went to " + pages},
          {"", std::nullopt, "No folder chosen"}}) {
        const TestStore<Feature> store(
            {Shared(WorkspaceSnapshot{.preferences = {.exportPath = chosen}, .lastExportURL = lastExport})});
        ToolsView view(store);
        view.show();
        EXPECT_TRUE(findControl(shown)) << qPrintable(shown);
    }
}

TEST(Tools, TheFoldersWaitForAnImport)
{
    CommandLog log;
    const TestStore<Feature> store({Shared(WorkspaceSnapshot())});
    ToolsView view(store);
    view.show();
    store.bind (&Feature::State::selected)(WorkspaceTool::importPages);
    for (const char* title : {"Import Images or PDF…", "Open Capture Folder", "Open Export Folder"})
        EXPECT_FALSE(findControl(title)->isEnabled()) << title;

    // Clearing the selected tool stands in for the end of the import, after which the buttons must
    // work again.
    store.bind (&Feature::State::selected)(std::nullopt);
    press("Open Capture Folder");
    EXPECT_EQ(log.take(), Commands{WorkspaceCommand::OpenCaptureFolder{}});
}
