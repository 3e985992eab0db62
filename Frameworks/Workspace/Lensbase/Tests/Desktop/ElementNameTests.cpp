#include <DesktopTestSupport/OtherProgram.h>
#include <DesktopTestSupport/RealDesktop.h>
#include <Lensbase/AccessibilityElementName.h>
#include <Testing/DesktopNeeds.h>
#include <Testing/Testing.h>

#include <QElapsedTimer>

#include <csignal>
#include <thread>

using namespace lumagrid;

namespace {

std::optional<QString> nameAt(QPointF point)
{
    return await(AccessibilityElementName::name(point));
}

/// Asks until it is answered: a program on a busy machine looks frozen now and then.
void expectNamed(OtherProgram& program, const QString& name)
{
    std::optional<QString> found;
    EXPECT_TRUE(eventually([&] { return (found = nameAt(program.place(name).center())).has_value(); }));
    EXPECT_EQ(found.value_or("nothing"), name);
}

/// The quickest of several tries, which a busy machine hardly moves.
qint64 millisecondsToNoName(QPointF point)
{
    qint64 quickest = std::numeric_limits<qint64>::max();
    for (int attempt = 0; attempt < 100 && quickest >= 250; ++attempt) {
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(nameAt(point), std::nullopt);
        quickest = qMin(quickest, timer.elapsed());
    }
    return quickest;
}

void namesControls()
{
    useRealDesktop();
    OtherProgram qt(OtherProgram::Kind::pagesWithButton, {500, 100, 300, 200});
    OtherProgram gtk(OtherProgram::Kind::controls, {100, 100, 300, 300});
    expectNamed(qt, "Bookmark");
    for (const char* name : {"Save", "Cancel", "Share", "Search", "File", "Apply"})
        expectNamed(gtk, name);

    clickAt(gtk.place("File").center());
    expectNamed(gtk, "Open");

    // A quick click closes the menu before its item can be asked about, unless that was done while the pointer rested.
    QList<QPointF> clicks;
    const Watch watch = useRealDesktop().watchClicks([&](QPointF at, quint64) { clicks.append(at); });
    const QPointF open = gtk.place("Open").center().toPoint();
    std::optional<QString> found;
    EXPECT_TRUE(eventually([&] {
        movePointer(open);
        // Meanwhile the main thread turns, as it does for the user between the pointer coming to rest and the click.
        EXPECT_EQ(nameAt(open), "Open");
        const qsizetype before = clicks.size();
        xdotool({"click", "1"});
        EXPECT_TRUE(eventually([&] { return clicks.size() > before && gtk.clicks().contains("Open"); }));
        if ((found = nameAt(open)))
            return true;
        clickAt(gtk.place("File").center());
        return false;
    }));
    EXPECT_EQ(found.value_or("nothing"), "Open");
}

LUMAGRID_DESKTOP_FIXTURE(ElementNameAtScale2, testing::Test, {.atScale2 = true});

} // namespace

TEST(ElementName, IsFoundInGtkAndQtPrograms)
{
    namesControls();
}

TEST_F(ElementNameAtScale2, IsFoundInGtkAndQtPrograms)
{
    namesControls();
}

TEST(ElementName, IsNotWaitedForFromAFrozenProgram)
{
    useRealDesktop();
    OtherProgram frozen(OtherProgram::Kind::controls, {100, 100, 300, 300});
    OtherProgram bystander(OtherProgram::Kind::controls, {500, 100, 300, 300});
    expectNamed(frozen, "Save");
    frozen.freeze();

    EXPECT_LT(millisecondsToNoName(frozen.place("Save").center()), 250);
    expectNamed(bystander, "Save");
}

TEST(ElementName, OfAClickIsNotWaitedForFromASlowOrFrozenProgram)
{
    useRealDesktop();
    OtherProgram program(OtherProgram::Kind::controls, {100, 100, 300, 300});
    expectNamed(program, "Save");
    // On a button, and where hit-testing finds nothing and the window is walked through instead.
    const QPointF save = program.place("Save").center().toPoint();
    const QPointF blank = (program.place("content").bottomRight() - QPointF(4, 4)).toPoint();
    QList<std::optional<QString>> names;
    QElapsedTimer sincePress;
    qint64 milliseconds = 0;
    TaskScope tasks;
    const Watch watch = dependency<Desktop>().watchClicks([&](QPointF at, quint64) {
        tasks.startNow([](QPointF at, auto* names, auto* sincePress, qint64* milliseconds) -> Task<> {
            const auto name = co_await AccessibilityElementName::name(at);
            *milliseconds = sincePress->elapsed();
            names->append(name);
        }(at, &names, &sincePress, &milliseconds));
    });
    /// The quickest click of several to be named, as the pointer rests there first and the program is asked meanwhile.
    const auto millisecondsToName = [&](QPointF point) {
        qint64 quickest = std::numeric_limits<qint64>::max();
        for (int attempt = 0; attempt < 20 && quickest >= 250; ++attempt) {
            movePointer(point);
            const qsizetype before = names.size();
            sincePress.start();
            xdotool({"click", "1"});
            EXPECT_TRUE(eventually([&] { return names.size() > before; }));
            quickest = qMin(quickest, milliseconds);
        }
        return quickest;
    };

    // Stopped for most of each moment, it answers, but late.
    std::atomic<bool> isSlow = true;
    std::jthread slowing([&, pid = pid_t(program.processID())] {
        while (isSlow) {
            kill(pid, SIGSTOP);
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
            kill(pid, SIGCONT);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });
    EXPECT_LT(millisecondsToName(save), 250);
    EXPECT_LT(millisecondsToName(blank), 250);
    isSlow = false;
    slowing.join();

    program.freeze();
    EXPECT_LT(millisecondsToName(save), 250);
    EXPECT_EQ(names.back(), std::nullopt);
    EXPECT_LT(millisecondsToName(blank), 250);
    EXPECT_EQ(names.back(), std::nullopt);
}

TEST(ElementName, IsNotWaitedForWithoutAnAccessibilityBus)
{
    useRealDesktop();
    OtherProgram program(OtherProgram::Kind::controls);
    qputenv("AT_SPI_BUS_ADDRESS", "unix:path=/nonexistent");
    EXPECT_LT(millisecondsToNoName(program.place("Save").center()), 250);
    qunsetenv("AT_SPI_BUS_ADDRESS");
}
