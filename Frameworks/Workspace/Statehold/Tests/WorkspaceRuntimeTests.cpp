/*
 * Tests the runtime through its client: what it publishes, what a command's answer contains, and
 * how sources, export folders and presets behave. Changes made directly on the store reach
 * subscribers as updates, whereas the result of a command comes back in its answer and is merged
 * into the shared snapshot. Tests of lasting settings reopen the workspace, which leaves only what
 * was written to the data folder.
 */
#include <DesktopTestSupport/FakeDesktop.h>
#include <Statehold/WorkspaceClient.h>
#include <StateholdTestSupport/TestWorkspace.h>
#include <Storage/Files.h>
#include <Testing/FileFaults.h>
#include <Testing/Testing.h>

using namespace lumagrid;
using C = WorkspaceCommand;

namespace {

// The order of the members matters: the fake desktop has to be installed before the workspace is
// made, and the workspace's constructor puts the live client in place.
struct Runtime : testing::Test {
    FakeDesktop& desktop = FakeDesktop::install();
    TestWorkspace workspace;
    WorkspaceClient& client = dependency<WorkspaceClient>();
};

/// The updates that have arrived so far.
std::vector<RuntimeUpdate> drain(const Stream<RuntimeUpdate>& stream)
{
    // Gives updates that are still pending the chance to be published. The stream must still be
    // open, as the loop stops only at a read that has to wait.
    settle();
    std::vector<RuntimeUpdate> updates;
    while (true) {
        Running next(stream.next());
        if (!next.isDone())
            return updates;
        updates.push_back(*next.result());
    }
}

} // namespace

TEST_F(Runtime, PublishesOneUpdatePerTurnToEverySubscriberAndNoneForACommand)
{
    const auto first = client.updates();
    const auto second = client.updates();
    // A subscriber that goes away at once must not disturb the other two.
    std::ignore = client.updates();
    workspace.send(C::NewSession{"Notes", true});
    const quint64 answered = workspace->runtimeVersion;
    // The sender learns of its change from the answer, so the stream stays silent.
    EXPECT_TRUE(drain(first).empty());

    // The ten changes happen without a return to the event loop, so they make one update that
    // holds the last value and raises the version by one.
    for (int step = 1; step <= 10; ++step)
        workspace.store().status = QString::number(step);
    for (const auto& stream : {first, second}) {
        const auto updates = drain(stream);
        ASSERT_EQ(updates.size(), 1);
        EXPECT_EQ(updates[0].version, answered + 1);
        EXPECT_EQ(updates[0].run.status, "10");
        EXPECT_EQ(updates[0].commandSequence, 1);
    }
}

TEST_F(Runtime, PublishesOtherChangesWhileACommandWaits)
{
    const QString file = workspace.store().fileURL(workspace.addDocument("Guide", "A").frames[0]);
    const auto updates = client.updates();
    // The import has begun but not been answered when the status changes.
    Running importing(client.execute(C::ImportFiles{{file}}, *workspace.shared()));
    workspace.store().status = "Meanwhile";

    EXPECT_EQ(importing.result().snapshot.current()->frames.size(), 2);
    const auto published = drain(updates);
    // Just the status change is published; the imported frame, the second in the document, comes
    // with the answer.
    ASSERT_EQ(published.size(), 1);
    EXPECT_EQ(published[0].run.status, "Meanwhile");
}

TEST_F(Runtime, AnAnswerKeepsWhatTheSenderOwnsAndTheStoreKeepsItsWebsiteFailures)
{
    workspace.store().websiteRun.edit().failures = {{"https://a.example/", "Timed out"}};
    WorkspaceSnapshot sent = client.load();
    sent.commandSequence = 9;
    sent.revision = 41;
    sent.exportInProgress = true;
    sent.lastExportURL = "/exports/guide.pdf";
    sent.source = {"Area", 4, 5, false, {1, 2, 30, 40}, true, 4};
    sent.preferences.autoExport = sent.clicktrail.includeToolbar = sent.compactCaptureMode = true;
    sent.websiteRun.concurrency = sent.tickshutter.count = sent.tickshutter.countdown = 2;
    sent.tickshutter.interval = sent.tickshutter.duration = 120;
    sent.tickshutter.intervalUnit = sent.tickshutter.durationUnit = "minutes";
    sent.tickshutter.key = "Space";
    sent.tickshutter.keyCode = 49;
    sent.tickshutter.keyModifiers = ModifierFlag::shift;
    sent.tickshutter.stopMode = StopMode::endTime;
    sent.tickshutter.endTime = {5};
    // Copied while the failures are still there. They are then cleared in what is sent, so the
    // answer can match only if they come from the store, while the settings come from the sender.
    WorkspaceSnapshot expected = sent;
    ++expected.runtimeVersion;
    sent.websiteRun.failures.clear();

    // The answer repeats revision 41 and the command, so the sender can tell what it belongs to.
    EXPECT_EQ(await(client.execute(C::ClearError{}, sent)), (WorkspaceResponse{41, expected, C::ClearError{}}));
}

TEST_F(Runtime, ListsTheSourcesWithTitlesAndThumbnails)
{
    desktop.windowList = {{7, {0, 0, 100, 80}, "Notes", "Editor", 70}, {8, {0, 0, 100, 80}}};
    const CaptureSourceState state = await(client.refreshSources({.source = "Window", .windowID = 99}));

    EXPECT_EQ(state.windowID, 7);
    ASSERT_EQ(state.windows.size(), 2);
    EXPECT_EQ(state.windows[0].title, "Editor — Notes");
    EXPECT_EQ(state.windows[1].title, "App — Untitled");
    EXPECT_EQ(state.displays.value(0).title, "Main Display · 320 × 200");
    // The display is 320 wide, so its thumbnail is a reduced one.
    EXPECT_EQ(state.displays.value(0).thumbnail.width(), 240);

    // A failure to list has to surface as an error and not as an empty list.
    desktop.listFailure = "No list.";
    EXPECT_EQ(failureOf([&] { await(client.refreshSources(state)); }), "No list.");
}

TEST_F(Runtime, OpensTheExportFolderOrTheLastExportsOrAsksForOne)
{
    // Without an export folder or a last export there is nothing to open, so a panel asks for one.
    workspace.send(C::OpenDownloadFolder{});
    EXPECT_EQ(desktop.shownPanels.size(), 1);

    // For a file its folder is opened, for a folder the folder itself, so both rounds open the
    // root.
    for (const QString& last : {workspace.root() + "/guide.pdf", workspace.root()}) {
        workspace.edit([&](auto& snapshot) { snapshot.lastExportURL = last; });
        workspace.send(C::OpenDownloadFolder{});
    }
    desktop.chosenPaths = {"/exports"};
    workspace.send(C::ChooseExportFolder{});
    // A panel closed without a choice leaves "/exports" in place, and that is what opens after the
    // restart.
    desktop.chosenPaths.clear();
    workspace.send(C::ChooseExportFolder{});
    workspace.reopen();
    workspace.send(C::OpenDownloadFolder{});
    EXPECT_EQ(desktop.openedFolders, (QStringList{workspace.root(), workspace.root(), "/exports"}));
}

TEST_F(Runtime, AnExportFolderThatCannotBeWrittenIsRefusedWhenChosen)
{
    const QString locked = workspace.root() + "/Locked";
    createFolder(locked);
    desktop.chosenPaths = {workspace.root()};
    workspace.send(C::ChooseExportFolder{});
    {
        const ReadOnlyFolder readOnly(locked);
        desktop.chosenPaths = {locked};
        workspace.send(C::ChooseExportFolder{});
    }
    // The refused choice leaves the earlier folder as it was.
    EXPECT_EQ(workspace->preferences.exportPath, workspace.root());
    EXPECT_TRUE(workspace->error.value_or("").startsWith(QString("Exports cannot be saved in “%1”. ").arg(locked)));
    EXPECT_TRUE(workspace->error.value_or("").endsWith(" Choose another folder."));
}

TEST_F(Runtime, AFolderChosenForWantOfOneToOpenSurvivesTheNextCommand)
{
    desktop.chosenPaths = {"/exports"};
    workspace.send(C::OpenDownloadFolder{});
    // This command sends the snapshot's preferences back to the store. Had the answer to the one
    // before not brought the chosen folder into the snapshot, saving would erase it.
    workspace.send(C::SavePreferences{});
    workspace.reopen();
    EXPECT_EQ(workspace->preferences.exportPath, "/exports");
}

TEST_F(Runtime, SavesPresetsUnderUniqueNamesAndRemovesThemForGood)
{
    // The first name is blank once trimmed; the second is refused although this test has not saved
    // it, as a preset with that name is there from the start.
    for (const char* name : {" \n", "quick demo"}) {
        workspace.send(C::SavePreset{name});
        EXPECT_EQ(workspace->error, "Choose a unique, non-empty preset name.");
        workspace.send(C::ClearError{});
    }
    workspace.send(C::RemovePreset{QUuid::createUuid()});
    // Neither a refused name nor the removal of an unknown id writes a file.
    EXPECT_EQ(filesIn(workspace.root()), QStringList());

    workspace.send(C::SavePreset{"  Night scan \n"});
    workspace.edit([](auto& snapshot) { snapshot.tickshutter.stopMode = StopMode::endTime; });
    workspace.send(C::SavePreset{"Until"});
    workspace.send(C::RemovePreset{workspace->presets[0].id});
    const Date end = workspace->tickshutter.endTime;
    workspace.reopen();

    const auto presets = workspace->presets;
    // Three presets at the start, two saved and one removed make four. The new ones stand at the
    // end, so "Night scan", trimmed, is at index 2.
    ASSERT_EQ(presets.size(), 4);
    EXPECT_EQ(
        presets[2],
        (CapturePreset{presets[2].id, "Night scan", 1, 5, 60, "Screenshots", "None", 3, {}, 0, "seconds", "seconds"}));
    EXPECT_EQ(presets[3].endTime, end);
}

TEST_F(Runtime, AppliesAPresetWithUnitsThatFit)
{
    SessionStore& store = workspace.store();
    const Date end = store.tickshutter->endTime;
    // 120 seconds become 2 minutes and 7200 seconds 2 hours, in place of the unit that the preset
    // names. It has no end time, so the current one stays.
    store.applyPreset({.interval = 120, .duration = 7200, .durationUnit = "milliseconds"});
    EXPECT_EQ(store.tickshutter->intervalUnit, "minutes");
    EXPECT_EQ(store.tickshutter->durationUnit, "hours");
    EXPECT_EQ(store.tickshutter->endTime, end);
}
