/*
 * Drives the auto capture setup, in its full and compact form, through the labels a person sees,
 * and checks what reaches the store. The fixture owns the store and one view; show() builds the
 * view and waits for the displays. A test then presses, fills or chooses by label, reads the
 * settings back from the store and compares the commands that take() returns. As take() also
 * empties that log, each comparison covers just what was sent since the one before.
 */
#include <DesktopTestSupport/FakeDesktop.h>
#include <FeedpickerTestSupport/SourceScene.h>
#include <Stylekit/Fields.h>
#include <Testing/Forms.h>
#include <Testing/TestStore.h>
#include <Testing/Widgets.h>
#include <Tickshutter/CaptureSetup.h>
#include <Tickshutter/CompactCaptureSetup.h>

#include <QTest>

using namespace lumagrid;
using Feature = TickshutterFeature;
using C = WorkspaceCommand;

namespace {

struct AutoCapture : testing::Test, SourceScene {
    TestStore<Feature> store{workspace};
    // Declared after the store so that it is destroyed first, as members go in reverse order and
    // the view was built on the store.
    std::unique_ptr<QWidget> view;

    template <class View = CaptureSetup> void show()
    {
        view = std::make_unique<View>(store);
        view->show();
        // The displays arrive some time after the view is shown, and a test that went on at once
        // could find no source to capture.
        EXPECT_TRUE(eventually([this] { return !source().displays.isEmpty(); }));
    }
};

} // namespace

TEST_F(AutoCapture, TimesAreTypedInTheirUnitAndAProblemHoldsBackTheStart)
{
    show();
    EXPECT_TRUE(findControl("Left"));
    press("Duration");
    fill("Run for", "1.5");
    choose("Run for unit", {"minutes"});
    choose("Interval unit", {"milliseconds"});
    fill("Interval", "0");
    const QString problem = "For time-based sessions, the interval must be greater than zero.";
    // The same sentence must be readable in the view and, below, be the field's accessible
    // description, so that a screen reader gives the reason too.
    EXPECT_TRUE(findControl(problem));
    // The field that holds the start back is marked, and only that one.
    const auto marked = [](const char* name) { return dynamic_cast<TextField*>(findControl(name))->hasProblem(); };
    EXPECT_TRUE(marked("Interval"));
    EXPECT_EQ(findControl("Interval")->accessibleDescription(), problem);
    EXPECT_FALSE(marked("Run for"));
    press("Start Auto Capture");
    EXPECT_EQ(take(), Commands{});
    // A problem in the settings holds back the start but not the drawing of an area, which is kept
    // until the settings are in order.
    EXPECT_TRUE(findControl("Custom Area…")->isEnabled());

    // The interval is still 0 here, so both fields are wrong, yet the mark moves to the run time
    // alone: one problem is reported at a time.
    fill("Run for", "0");
    EXPECT_TRUE(marked("Run for"));
    EXPECT_FALSE(marked("Interval"));
    fill("Run for", "1.5");
    fill("Interval", "250");
    EXPECT_FALSE(marked("Interval"));
    press("Start Auto Capture");
    EXPECT_EQ(take(), Commands{C::StartCapture{false}});
    // The store holds seconds whatever the unit: 1.5 minutes are 90 and 250 milliseconds are 0.25.
    EXPECT_EQ(std::pair(store->tickshutter().duration, store->tickshutter().interval), std::pair(90.0, 0.25));

    // The end time is put a minute into the past; turning to that mode must still leave no
    // validation message.
    store.edit([](Feature::State& state) {
        state.editTickshutter([](auto& settings) { settings.endTime = Date::now() + -60; });
    });
    press("End time");
    EXPECT_FALSE(store->validationMessage());
}

TEST_F(AutoCapture, AKeyIsNamedRecordedOrCleared)
{
    // The 999 stands for a missing key code, so that one comparison covers the name, the code and
    // the modifiers.
    const auto key = [&] {
        return std::tuple(store->tickshutter().key, store->tickshutter().keyCode.value_or(999),
                          store->tickshutter().keyModifiers);
    };
    show();
    press("Record Key");
    // Tab would normally move the focus, so this also shows that a recording control takes the key
    // for itself.
    QTest::keyClick(findControl("Record Key"), Qt::Key_Tab, Qt::ControlModifier);
    // Qt's Control modifier is stored as command, with the name in Mac symbols, while the control
    // shows the same key as "Ctrl+Tab".
    EXPECT_EQ(key(), std::tuple(QString("⌘Tab"), 48, ModifierFlag::command));
    EXPECT_TRUE(findControl("Ctrl+Tab"));

    press("Record Key");
    // Escape ends the recording without a key, so the A that follows is not recorded and the
    // earlier key stays.
    QTest::keyClick(findControl("Record Key"), Qt::Key_Escape);
    QTest::keyClick(findControl("Record Key"), Qt::Key_A);
    EXPECT_EQ(store->tickshutter().key, "⌘Tab");

    press("Record Key");
    QTest::keyClick(findControl("Record Key"), Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(key(), std::tuple(QString("⌘Delete"), 51, ModifierFlag::command));
    EXPECT_TRUE(findControl("Ctrl+Backspace"));
    press("Record Key");
    QTest::keyClick(findControl("Record Key"), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(key(), std::tuple(QString("⇧Insert"), 114, ModifierFlag::shift));
    EXPECT_TRUE(findControl("Shift+Insert"));

    choose("Key to press", {"Page Down"});
    // A key from the list comes without modifiers, so the Shift recorded just before must be gone.
    EXPECT_EQ(key(), std::tuple(QString("Page Down"), 121, 0));
    choose("Key to press", {"Delete"});
    // The stored names differ from the listed ones: "Delete" is kept as "Forward Delete" with 117,
    // and "Backspace" as "Delete" with 51.
    EXPECT_EQ(key(), std::tuple(QString("Forward Delete"), 117, 0));
    choose("Key to press", {"Backspace"});
    EXPECT_EQ(key(), std::tuple(QString("Delete"), 51, 0));
    press("Clear key");
    EXPECT_EQ(key(), std::tuple(QString("None"), 999, 0));
}

TEST_F(AutoCapture, TheKeyPressNoteSaysWhatThisDesktopAsksOfThePersonOnceThereIsAKey)
{
    FakeDesktop::install();
    show();
    // Without a key there is nothing to send to a window, so the note stays away until one is
    // chosen.
    EXPECT_FALSE(findControl("Click the window for the key."));
    choose("Key to press", {"Page Down"});
    EXPECT_TRUE(findControl("Click the window for the key."));
    EXPECT_FALSE(findControl("The key goes to the active window. Click that window during the countdown."));
}

TEST_F(AutoCapture, PresetsAreAppliedInTheSnapshotAndSavedByName)
{
    show();
    choose("Presets", {"Timelapse"});
    // The run time appears as 1 with the unit hours, and not as a count of seconds.
    EXPECT_EQ(findControl("Run for")->property("text"), "1");
    EXPECT_EQ(findControl("Run for unit")->property("text"), "hours");
    EXPECT_EQ(findControl("Presets")->property("text"), "Timelapse");
    // A negative countdown is raised to 0, and the edit takes the preset's name off the menu,
    // which shows its own title again.
    fill("Countdown", "-4");
    EXPECT_EQ(store->tickshutter().countdown, 0);
    EXPECT_EQ(findControl("Presets")->property("text"), "Presets");

    choose("Presets", {"Save as Preset…"});
    fill("Preset name", "Night");
    press("Save");
    EXPECT_EQ(take(), Commands{C::SavePreset{"Night"}});
    EXPECT_FALSE(findControl("Preset name"));
}

TEST_F(AutoCapture, ConfirmingTheAreaPickerStartsTheRunAndItReopensWhereItWas)
{
    // What the picker will return, and the area it was given to start from. An empty answer is a
    // cancelled picker.
    std::optional<CustomAreaSelection> answer, offered;
    dependency<WorkspaceClient>().pickArea = [&](std::optional<quint32> display, std::optional<QRectF> saved) {
        // The display is read only when there is a saved area, since it may be empty otherwise.
        offered = saved ? std::optional(CustomAreaSelection{*display, *saved}) : std::nullopt;
        return ready(answer);
    };
    show();
    press("Custom Area…");
    // Cancelling neither starts a run nor changes the source.
    EXPECT_EQ(take(), Commands{});
    EXPECT_EQ(source().source, "Screen");

    answer = {2, {10, 20, 300, 200}};
    press("Custom Area…");
    // The cancelled picker left no area behind, so this one is still offered none.
    EXPECT_FALSE(offered);
    EXPECT_EQ(take(), Commands{C::StartCapture{false}});
    EXPECT_EQ(std::tuple(source().source, source().displayID, source().area),
              std::tuple(QString("Area"), 2, answer->rect));
    press("Custom Area…");
    EXPECT_EQ(offered, answer);
    // Confirming the same area again has started another run; its command is dropped here so that
    // the next comparison begins empty.
    take();

    // Settings that cannot start yet keep the area that was drawn, and the run waits for them.
    fill("Number of screenshots", "0");
    answer = {2, {30, 40, 100, 100}};
    press("Custom Area…");
    EXPECT_EQ(take(), Commands{});
    EXPECT_EQ(source().area, answer->rect);
    fill("Number of screenshots", "3");
    press("Start Auto Capture");
    EXPECT_EQ(take(), Commands{C::StartCapture{false}});
}

TEST_F(AutoCapture, TheCompactSetupTellsOfAnExportForAWhileAndThenOfTheRunAgain)
{
    show<CompactCaptureSetup>();
    store.edit([](Feature::State& state) { state.setStatus("Completed · 4 screenshots"); });
    EXPECT_TRUE(findControl("Completed · 4 screenshots"));
    store.edit([](Feature::State& state) { state.setStatus("Exported ZIP"); });
    EXPECT_TRUE(findControl("Exported ZIP"));
    // Restarting the view's timer at 0 ends the wait for the export news at once.
    view->findChild<QTimer*>("Export news")->start(0);
    // The store's status is still the export's, so the view itself has to remember the run's text
    // to return to it.
    EXPECT_TRUE(eventually([] { return findControl("Completed · 4 screenshots"); }));
    EXPECT_FALSE(findControl("Exported ZIP"));
}

TEST_F(AutoCapture, AStartWhoseWindowHasClosedAsksForAnother)
{
    show();
    press("Choose Source…");
    press("Window");
    press("Reader — Novel");
    press("Use This Source");
    press("Start Auto Capture");
    EXPECT_EQ(take(), Commands{C::StartCapture{false}});

    // The chosen window goes away between two starts: the second sends no command and lists the
    // windows that are left.
    windows.removeLast();
    press("Start Auto Capture");
    EXPECT_EQ(take(), Commands{});
    EXPECT_TRUE(findItem("Mail — Inbox"));
}

TEST_F(AutoCapture, TheCompactSetupLocksDuringARunAndControlsIt)
{
    show<CompactCaptureSetup>();
    press("Also save each screenshot to a folder");
    EXPECT_FALSE(store->preferences().autoExport) << "No folder was chosen.";
    press("Start Auto Capture");
    // The state is set by hand, since the test needs the look of a run and not a real one.
    store.bind (&Feature::State::setRunning)(true);
    EXPECT_FALSE(findControl("Number of screenshots")->isEnabled());
    EXPECT_FALSE(findControl("Start Auto Capture"));
    press("Pause capture");
    press("Stop capture");
    // Nothing was taken before, so the log holds the whole test in order, beginning with the
    // folder request that the export checkbox sent.
    EXPECT_EQ(take(), (Commands{C::ChooseExportFolder{}, C::StartCapture{false}, C::Pause{}, C::RequestStop{}}));
}
