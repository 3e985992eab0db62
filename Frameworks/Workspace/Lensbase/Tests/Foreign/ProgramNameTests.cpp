// Clicks on Debian's own programs, each with a home of its own, and the names that the clicks are given as the click
// run gives them: asked for the moment the click is heard.

#include <DesktopTestSupport/RealDesktop.h>
#include <Lensbase/AccessibilityElementName.h>
#include <Storage/Files.h>
#include <Testing/Testing.h>

#include <QDir>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace lumagrid;

namespace {

/// A click, or keys pressed instead when `keys` is set.
struct Click {
    /// From the top left of the main window's frame, in pixels.
    QPoint at;
    /// What a person would write for it.
    QString name;
    const char* keys = nullptr;
};

struct Program {
    QStringList command;
    /// Part of the main window's title, once it is ready.
    QString title;
    QList<Click> clicks;
};

constexpr auto page = R"(<!doctype html><title>Form</title><body style="font:16px sans-serif"><h1>Sign up</h1>
<button>Subscribe</button> <a href="#terms">Read the terms</a><p><label>Email <input></label></p>)";

constexpr auto firefoxSettings = R"(user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("browser.aboutwelcome.enabled", false);
)";

/// A program of somebody else's in a process group of its own, which ends with it.
class ForeignProgram {
public:
    ForeignProgram(const QStringList& command, const QString& home)
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home);
        // LibreOffice publishes its controls only through GTK.
        environment.insert("SAL_USE_VCLPLUGIN", "gtk3");
        m_process.setProcessEnvironment(environment);
        m_process.setWorkingDirectory(home);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(home + "/errors.log");
        m_process.setChildProcessModifier([] { setsid(); });
        m_process.start(command.first(), command.mid(1));
        EXPECT_TRUE(m_process.waitForStarted());
    }

    ~ForeignProgram()
    {
        kill(-pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished();
    }

    /// The frame of its window whose title holds `title`.
    std::optional<QRectF> frame(const QString& title) const
    {
        for (const DesktopWindow& window : dependency<Desktop>().windows()) {
            if (window.title.contains(title) && getpgid(pid_t(window.processID)) == m_process.processId())
                return window.frame;
        }
        return std::nullopt;
    }

private:
    QProcess m_process;
};

/// What each click was named, in the order of the clicks; "Click here" where it had no name.
QStringList namesOfClicks(const Program& program)
{
    const TemporaryFolder home;
    writeFile(home.filePath("page.html"), page);
    QDir(home.path()).mkdir("firefox");
    writeFile(home.filePath("firefox/user.js"), firefoxSettings);
    QStringList command = program.command;
    command.replaceInStrings("HOME", home.path());
    const ForeignProgram running(command, home.path());
    std::optional<QRectF> frame;
    EXPECT_TRUE(eventually([&] { return (frame = running.frame(program.title)).has_value(); }, 120));
    if (!frame)
        return {};

    QList<std::optional<std::optional<QString>>> heard;
    TaskScope tasks;
    const Watch watch = dependency<Desktop>().watchClicks([&](QPointF at, quint64) {
        const qsizetype index = heard.size();
        heard.append(std::nullopt);
        tasks.startNow([](auto* heard, qsizetype index, QPointF at) -> Task<> {
            (*heard)[index] = co_await AccessibilityElementName::name(at);
        }(&heard, index, at));
    });

    QStringList names;
    for (const Click& click : program.clicks) {
        if (click.keys) {
            xdotool({"key", click.keys});
            continue;
        }
        const QPointF at = frame->topLeft() + click.at;
        movePointer(at);
        // The pointer rests until the control is there, as a person's does.
        (void)eventually([&] { return await(AccessibilityElementName::name(at)) == click.name; }, 20);
        const qsizetype before = heard.size();
        xdotool({"click", "1"});
        EXPECT_TRUE(eventually([&] { return heard.size() > before && heard[before].has_value(); }));
        names.append(heard.value(before).value_or(std::nullopt).value_or("Click here"));
    }
    return names;
}

void expectNamed(const Program& program)
{
    QStringList expected;
    for (const Click& click : program.clicks) {
        if (!click.keys)
            expected.append(click.name);
    }
    QStringList names = namesOfClicks(program);
    // A program busy with what a click set off may not answer in time: LibreOffice, now and then, with a dialog's
    // tab. That gives the click no name, which is told; a name that is wrong, or missing twice, fails.
    if (names != expected) {
        std::printf("%s named %s the first time; once more\n", qPrintable(program.command.first()),
                    qPrintable(names.join(", ")));
        names = namesOfClicks(program);
    }
    qsizetype right = 0;
    for (qsizetype index = 0; index < qMin(names.size(), expected.size()); ++index)
        right += names[index] == expected[index];
    std::printf("%s: %lld of %lld clicks named as expected\n", qPrintable(program.command.first()), qlonglong(right),
                qlonglong(expected.size()));
    EXPECT_EQ(names, expected);
}

} // namespace

TEST(ProgramNames, GnomeProgramsOnGtk4)
{
    useRealDesktop();
    expectNamed({{"gnome-calculator"},
                 "Calculator",
                 {{{48, 325}, "7"},
                  {{316, 445}, "="},
                  {{316, 277}, "π"},
                  {{48, 277}, "Clear Display"},
                  {{149, 28}, "Basic"},
                  {{}, {}, "Escape"}}});
    expectNamed(
        {{"gnome-text-editor", "--standalone"},
         "Text Editor",
         {{{49, 28}, "Open"}, {{}, {}, "Escape"}, {{110, 28}, "New tab"}, {{557, 28}, "Menu"}, {{}, {}, "Escape"}}});
}

TEST(ProgramNames, Gtk3Popover)
{
    useRealDesktop();
    expectNamed({{"gedit", "--standalone"},
                 "gedit",
                 {{{750, 26}, "Menu"},
                  {{667, 222}, "Find…"},
                  {{}, {}, "Escape"},
                  {{750, 26}, "Menu"},
                  {{663, 332}, "View"},
                  {{}, {}, "Escape"}}});
}

TEST(ProgramNames, Qt5Menu)
{
    useRealDesktop();
    expectNamed(
        {{"featherpad"},
         "Untitled",
         {{{21, 30}, "File"}, {{175, 51}, "New"}, {{21, 30}, "File"}, {{175, 143}, "Side-Pane"}, {{127, 59}, "Undo"}}});
}

TEST(ProgramNames, FirefoxChromeMenuAndPage)
{
    useRealDesktop();
    expectNamed({{"firefox-esr", "--no-remote", "--profile", "HOME/firefox", "file://HOME/page.html"},
                 "Form",
                 {
                     {{48, 197}, "Subscribe"},
                     {{153, 196}, "Read the terms"},
                     {{95, 82}, "Reload"},
                     {{1260, 84}, "Open application menu"},
                     {{1215, 578}, "Zoom In"},
                 }});
}

TEST(ProgramNames, ChromiumStartedPlainly)
{
    useRealDesktop();
    expectNamed({{"chromium", "--no-sandbox", "--user-data-dir=HOME/chromium", "--no-first-run",
                  "--no-default-browser-check", "file://HOME/page.html"},
                 "Form",
                 {{{49, 234}, "Subscribe"},
                  {{95, 63}, "Reload"},
                  {{914, 63}, "Customize and control Chromium"},
                  {{}, {}, "Escape"}}});
}

TEST(ProgramNames, LibreOfficeWriterMenuAndDialog)
{
    useRealDesktop();
    expectNamed({{"libreoffice", "--writer", "--norestore", "-env:UserInstallation=file://HOME/libreoffice"},
                 "LibreOffice Writer",
                 {{{1095, 650}, "Next Tip"},
                  {{1196, 650}, "OK"},
                  {{605, 101}, "Bold"},
                  {{212, 31}, "Format"},
                  {{248, 208}, "Paragraph..."},
                  {{986, 328}, "Alignment"},
                  {{1232, 861}, "Cancel"}}});
}
