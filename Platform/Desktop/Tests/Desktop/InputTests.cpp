/*
 * Sends real input with xdotool and pressKey(), and checks what reaches our handlers and what
 * reaches another program. One function is the body of both click tests, at scale 1 and at scale
 * 2, so its coordinates are in points. A Watch keeps its handler or grab in force until it is
 * reset. Input arrives late, so the tests wait with eventually() before they compare.
 */
#include <DesktopTestSupport/OtherProgram.h>
#include <DesktopTestSupport/RealDesktop.h>
#include <Testing/DesktopNeeds.h>
#include <Testing/Testing.h>

#include <QTest>
#include <QWidget>

using namespace lumagrid;

namespace {

constexpr KeyStroke ctrlShift2{19, KeyStroke::ctrl | KeyStroke::shift};

void reportsClicksOnOtherPrograms()
{
    Desktop& desktop = useRealDesktop();
    OtherProgram program(OtherProgram::Kind::controls, {50, 50, 300, 300});
    QWidget ours;
    ours.setGeometry(500, 100, 200, 200);
    ours.show();
    // Until our window is on the screen, the clicks meant for it would land on something else.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ours, 30'000));
    QList<std::pair<QPointF, quint64>> clicks;
    Watch watch = desktop.watchClicks([&](QPointF point, quint64 modifiers) { clicks.append({point, modifiers}); });

    clickAt({600, 200});
    clickAt({600, 94}); // our title bar
    // Button 5 is the wheel turned down. The point is in the other program, and still no click may
    // be reported.
    clickAt({200, 320}, 5);
    xdotool({"keydown", "ctrl"});
    clickAt({210, 330}, 3);
    xdotool({"keyup", "ctrl"});
    // Rounded to whole points, as the reported position is compared exactly.
    const QPointF file = program.place("File").center().toPoint();
    clickAt(file);
    // The item has a place only once its menu is drawn, so this must follow the click on "File".
    const QPointF open = program.place("Open").center().toPoint();
    clickAt(open);

    // Waits for at least three, so that a click too many fails the comparison below.
    ASSERT_TRUE(eventually([&] { return clicks.size() >= 3; }));
    EXPECT_EQ(clicks, (decltype(clicks){{{210, 330}, KeyStroke::ctrl}, {file, 0}, {open, 0}}));
    EXPECT_EQ(desktop.pointerPosition(), open);

    watch.reset();
    clickAt(program.place("Save").center());
    // The program's own report shows that the click was delivered before the count is checked.
    ASSERT_TRUE(eventually([&] { return program.clicks().contains("Save"); }));
    EXPECT_EQ(clicks.size(), 3);
}

LUMAGRID_DESKTOP_FIXTURE(ClicksAtScale2, testing::Test, {.atScale2 = true});

} // namespace

TEST(Keys, ArriveWithExactlyTheirModifiersWhateverTheUserHolds)
{
    Desktop& desktop = useRealDesktop();
    OtherProgram program(OtherProgram::Kind::pages);
    program.focus();

    desktop.pressKey({124});
    desktop.pressKey({1, KeyStroke::ctrl | KeyStroke::shift});
    // The additional bit 0x800000 must leave no trace in what the program receives.
    desktop.pressKey({121, KeyStroke::alt | KeyStroke::super | 0x800000});
    // No key has this code, so nothing for it stands in the expected list.
    desktop.pressKey({9999});
    xdotool({"keydown", "shift"});
    // Shift is held down, yet the program must see Ctrl+Left without it. The Shift+Down that
    // follows shows that the held key is in force again afterwards.
    desktop.pressKey({123, KeyStroke::ctrl});
    xdotool({"key", "Down", "keyup", "shift", "key", "Up"});

    const QStringList expected{"Right", "Ctrl+Shift+S", "Meta+Alt+PgDown", "Ctrl+Left", "Shift+Down", "Up"};
    EXPECT_TRUE(eventually([&] { return program.keys().size() >= expected.size(); }));
    EXPECT_EQ(program.keys(), expected);
}

TEST(HotKey, FiresOncePerPressUnderEveryLockAndIsGivenBack)
{
    Desktop& desktop = useRealDesktop();
    OtherProgram program(OtherProgram::Kind::pages);
    program.focus();
    int presses = 0;
    Watch hotKey = desktop.grabHotKey(ctrlShift2, [&] { ++presses; });
    ASSERT_TRUE(hotKey);
    // While the first grab lasts, a second one for the same keys comes back empty.
    EXPECT_FALSE(desktop.grabHotKey(ctrlShift2, [] {}));

    // Three presses: with no lock, with Num Lock, and with Num Lock and Caps Lock. The long press
    // below makes the fourth.
    xdotool({"key", "ctrl+shift+2", "Num_Lock", "ctrl+shift+2", "Caps_Lock", "ctrl+shift+2", "Caps_Lock"});
    // Long enough for the server to repeat it.
    xdotool({"keydown", "ctrl+shift+2", "sleep", "1", "keyup", "ctrl+shift+2", "key", "End"});
    ASSERT_TRUE(eventually([&] { return presses >= 4 && !program.keys().isEmpty(); }));
    // Gives surplus presses the time to show up.
    settle();
    EXPECT_EQ(presses, 4);
    EXPECT_EQ(program.keys(), QStringList{"End"});

    hotKey.reset();
    EXPECT_TRUE(desktop.grabHotKey(ctrlShift2, [] {}));
}

TEST(Keys, AreOverheardWhenAnotherProgramHasTheHotKey)
{
    Desktop& desktop = useRealDesktop();
    const Watch taken = desktop.grabHotKey(ctrlShift2, [] {});
    QList<KeyStroke> heard;
    const Watch watch = desktop.watchKeys([&](KeyStroke stroke) { heard.append(stroke); });

    xdotool({"keydown", "ctrl+shift+2", "sleep", "1", "keyup", "ctrl+shift+2", "key", "F5"});
    // F5 is typed last, so once it is heard, the list must hold the long press exactly once before
    // it.
    EXPECT_TRUE(eventually([&] { return heard.contains(KeyStroke{96}); }));
    EXPECT_EQ(heard, (QList<KeyStroke>{ctrlShift2, {96}}));
}

TEST(Clicks, AreReportedInMenusButNotForTheWheelOrOurOwnWindows)
{
    reportsClicksOnOtherPrograms();
}

TEST_F(ClicksAtScale2, AreReportedInPoints)
{
    reportsClicksOnOtherPrograms();
}
