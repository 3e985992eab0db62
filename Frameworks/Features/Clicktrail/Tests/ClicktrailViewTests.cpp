/*
 * Drives the action capture view through its named controls, as a user would, and compares the
 * commands it sends and the settings it stores. The fixture joins a source scene, a test store and
 * a shown view. Tests press or fill controls, then read the result with take(), settings() or
 * source(). Steps within a test build on each other, because its store and view live until the
 * test ends.
 */
#include <Clicktrail/ClicktrailView.h>
#include <FeedpickerTestSupport/SourceScene.h>
#include <Testing/Forms.h>
#include <Testing/TestStore.h>
#include <Testing/Widgets.h>

#include <QTest>

using namespace lumagrid;
using Feature = ClicktrailFeature;
using C = WorkspaceCommand;

namespace {

// The view is built on the store, so the store has to be declared before it.
struct ActionCapture : testing::Test, SourceScene {
    TestStore<Feature> store{workspace};
    ClicktrailView view{store};

    ActionCapture()
    {
        view.resize(460, 1800);
        view.show();
        // Waits for the displays to reach the state, since the tests choose sources from them.
        EXPECT_TRUE(eventually([this] { return !source().displays.isEmpty(); }));
    }

    const ClicktrailSettings& settings() const { return workspace->clicktrail; }
};

} // namespace

TEST_F(ActionCapture, AStartAsksWhatItsTargetNeedsAndLeavesAutoCapturesSourceAsItWas)
{
    const QRectF whole(0, 0, 800, 600), drawn(10, 20, 300, 200);
    // Stands in for drawing on the screen: it answers at once with the same area, whatever display
    // it is asked for.
    dependency<WorkspaceClient>().chooseConfirmedArea = [=](quint32, QRectF) { return ready(std::optional(drawn)); };
    // Reads the source that the run must not touch, so that the same four values can be compared
    // before and after each start.
    const auto autoCapture = [this] {
        return std::tuple(source().source, source().displayID, source().windowID, source().area);
    };
    const auto before = autoCapture();
    struct Case {
        const char* target;
        QStringList answers;
        /// What the run is sent: the kind, display, window and area.
        std::tuple<QString, quint32, quint32, QRectF> sent;
    };
    // The order matters, because all cases share one store. The area drawn in the third case is
    // still sent by the fourth and fifth, and the last case starts without choosing a window
    // because the first one chose it.
    const Case cases[] = {
        {"Specific Window", {"Reader — Novel", "Start Action Capture"}, {"Window", 1, 11, whole}},
        {"Active Window", {}, {"Window", 1, 11, whole}},
        {"Capture Area", {"Right", "Draw Area…"}, {"Area", 2, 11, drawn}},
        {"Full Screen", {"Left", "Start Action Capture"}, {"Screen", 1, 11, drawn}},
        // The chooser opens on what this screen chose last.
        {"Specific Window", {"Start Action Capture"}, {"Window", 1, 11, drawn}},
    };
    for (const auto& [target, answers, sent] : cases) {
        press(target);
        press("Start Action Capture");
        for (const QString& answer : answers)
            press(answer);
        const Commands commands = take();
        // Stops the test here on any other count, since the start is read from index 1.
        ASSERT_EQ(commands.size(), 2) << target;
        const auto* start = commands[1].value.as<C::StartCapture>();
        // The start has to carry a source of its own, which is also dereferenced just below.
        ASSERT_TRUE(start && start->action && start->source) << target;
        const CaptureSourceState& own = *start->source;
        EXPECT_EQ(std::tuple(own.source, own.displayID, own.windowID, own.area), sent) << target;
        EXPECT_EQ(autoCapture(), before) << target;
    }
}

TEST_F(ActionCapture, NothingStartsWhenTheChooserOrThePickerIsCancelled)
{
    int picks = 0;
    // An empty answer stands for a cancelled picker, and the counter proves that the picker was
    // reached.
    dependency<WorkspaceClient>().chooseConfirmedArea = [&](quint32, QRectF) {
        ++picks;
        return ready<std::optional<QRectF>>(std::nullopt);
    };
    // With one display fewer, the area target goes to the picker without the display question that
    // the test above answers with "Right".
    displays.removeLast();
    press("Specific Window");
    press("Start Action Capture");
    press("Cancel");
    press("Capture Area");
    press("Start Action Capture");
    EXPECT_EQ(picks, 1);
    // Exactly two saves of the settings and nothing else, so neither attempt sent a StartCapture.
    EXPECT_EQ(take(), Commands(2, C::SaveClicktrailSettings{}));
    EXPECT_EQ(source().source, "Screen");
}

TEST_F(ActionCapture, ThePreviewFollowsTheMarkerAndResetLeavesTheOtherSettings)
{
    // Looks the control up and grabs it anew on each call, so that every image shows the current
    // marker.
    const auto preview = [] { return findControl("Marker preview")->grab().toImage(); };
    const QImage plain = preview();
    choose("Clicks that make a step", {"Skip clicks while a key is held"});
    choose("Held key", {"Ctrl"});
    choose("Marker shape", {"Rectangle"});
    press("Fill color");
    fill("Hex color", "00aa11");
    QTest::keyClick(findControl("Opacity"), Qt::Key_PageDown);
    QTest::keyClick(findControl("Hex color"), Qt::Key_Return);
    // The typed 00aa11 is stored in upper case with a leading # and a last pair of digits for the
    // opacity.
    EXPECT_EQ(settings().markerFillColor, "#00AA1180");
    EXPECT_NE(preview(), plain);

    press("Reset");
    EXPECT_EQ(preview(), plain);
    // The fields left out here have their defaults, so this proves both that the marker was reset
    // and that the two click settings survived.
    EXPECT_EQ(settings(),
              (ClicktrailSettings{.clickMode = ClicktrailSettings::ClickMode::skipWithKey,
                                  .clickModifier = ClicktrailSettings::ModifierKey::command}));
}

TEST_F(ActionCapture, TheShortcutRecorderWaitsForACombinationThatCannotBeTypedByAccident)
{
    press("Capture shortcut");
    // Shift alone is not enough: nothing is sent and the recorder goes on listening, so Alt+S
    // below is taken without a second press on the control.
    QTest::keyClick(findControl("Capture shortcut"), Qt::Key_S, Qt::ShiftModifier);
    EXPECT_EQ(take(), Commands{});
    QTest::keyClick(findControl("Capture shortcut"), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(settings().shortcut, ClicktrailShortcut(1, ModifierFlag::option, "S"));
    EXPECT_TRUE(findControl("Alt+S"));

    struct Case {
        Qt::Key key;
        ClicktrailShortcut stored;
        const char* shown;
    };
    // The stored shortcut and the shown text differ: Ctrl is stored as command, and Backspace is
    // stored under the name "Delete" but shown as "Ctrl+Backspace".
    for (const auto& [key, stored, shown] :
         {Case{Qt::Key_Backspace, {51, ModifierFlag::command, "Delete"}, "Ctrl+Backspace"},
          {Qt::Key_Delete, {117, ModifierFlag::command, "Forward Delete"}, "Ctrl+Delete"},
          {Qt::Key_Insert, {114, ModifierFlag::command, "Insert"}, "Ctrl+Insert"}}) {
        press("Capture shortcut");
        QTest::keyClick(findControl("Capture shortcut"), key, Qt::ControlModifier);
        EXPECT_EQ(settings().shortcut, stored);
        EXPECT_TRUE(findControl(shown)) << shown;
    }
}

TEST_F(ActionCapture, EarlierWorkIsOpenedOrDeletedAfterAsking)
{
    const CaptureSession work{.name = "Invoices", .isDocument = true, .origin = CaptureSession::clicktrailOrigin};
    // Both sessions are documents, but only "Invoices" has the Clicktrail origin, so work() must
    // leave "Notes" out.
    store.bind (&Feature::State::setSessions)(QList{CaptureSession{.name = "Notes", .isDocument = true}, work});
    settle();
    EXPECT_EQ(store->work(), QList{work});
    press("Invoices");
    EXPECT_EQ(store.received<Feature::Delegate::OpenDocument>().size(), 1);
    // Cancel comes first to show that it sends nothing and that the question can be asked again.
    for (const char* answer : {"Cancel", "Delete"}) {
        press("Delete Invoices");
        press(answer);
    }
    // One selection from opening and one deletion from the second answer; the cancelled question
    // adds no command.
    EXPECT_EQ(take(), (Commands{C::SelectSession{work.id}, C::DeleteClicktrailWork{work.id}}));
}
