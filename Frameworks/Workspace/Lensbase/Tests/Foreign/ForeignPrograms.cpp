#include "ForeignPrograms.h"

#include <DesktopTestSupport/RealDesktop.h>
#include <Lensbase/AccessibilityElementName.h>
#include <Storage/Files.h>
#include <Testing/Testing.h>

#include <QDir>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace lumagrid::foreign {

namespace {

constexpr auto page = R"(<!doctype html><title>Form</title><body style="font:16px sans-serif"><h1>Sign up</h1>
<button>Subscribe</button> <a href="#terms">Read the terms</a><p><label>Email <input></label></p>)";

/// A form as shops write them: a required mark after a label, and an icon button that says what it does in its title.
constexpr auto orderPage = R"(<!doctype html><title>Order</title><body style="font:16px sans-serif"><h1>Order</h1>
<p><label for="size">Size</label> <select id="size"><option>Small</option><option>Medium</option><option>Large</option>
</select></p><p><label>Full name <span class="required">*</span> <input required></label></p>
<p><button title="Delete draft">&#x1F5D1;</button> <button id="SendOrder">Send order</button></p>
<p><input type="checkbox" id="gift"><label for="gift">Gift wrap</label></p>)";

constexpr auto firefoxSettings = R"(user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("browser.aboutwelcome.enabled", false);
)";

/// A program of somebody else's in a process group of its own, which ends with it.
class ForeignProgram {
public:
    ForeignProgram(const QStringList& command, const QString& home, const QStringList& added)
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home);
        for (const QString& variable : added)
            environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
        // LibreOffice publishes its controls only through GTK.
        environment.insert("SAL_USE_VCLPLUGIN", "gtk3");
        m_process.setProcessEnvironment(environment);
        m_process.setWorkingDirectory(home);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(home + "/errors.log");
        m_process.setChildProcessModifier([] { setsid(); });
        m_process.start(command.first(), command.mid(1));
        EXPECT_TRUE(m_process.waitForStarted());
        m_group = pid_t(m_process.processId());
    }

    ~ForeignProgram()
    {
        // By the number it started with: a program that has ended by itself has none now, and a group of 0 would
        // be this test's own.
        if (m_group > 0)
            kill(-m_group, SIGKILL);
        m_process.waitForFinished();
    }

    /// The frame of its window whose title holds `title`.
    std::optional<QRectF> frame(const QString& title) const
    {
        for (const DesktopWindow& window : dependency<Desktop>().windows()) {
            if (window.title.contains(title) && getpgid(pid_t(window.processID)) == m_group)
                return window.frame;
        }
        return std::nullopt;
    }

private:
    QProcess m_process;
    pid_t m_group = 0;
};

/// What each click was named, in the order of the clicks; "Click here" where it had no name.
QStringList namesOfClicks(const Program& program)
{
    const TemporaryFolder home;
    writeFile(home.filePath("page.html"), page);
    writeFile(home.filePath("order.html"), orderPage);
    QDir(home.path()).mkdir("firefox");
    writeFile(home.filePath("firefox/user.js"), firefoxSettings);
    QStringList command = program.command;
    command.replaceInStrings("HOME", home.path());
    const ForeignProgram running(command, home.path(), program.environment);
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
        if (click.name.isEmpty()) {
            xdotool({"click", "1"});
            continue;
        }
        // The pointer rests until the control is there, as a person's does.
        (void)eventually([&] { return await(AccessibilityElementName::name(at)) == click.name; }, 20);
        const qsizetype before = heard.size();
        xdotool({"click", "1"});
        EXPECT_TRUE(eventually([&] { return heard.size() > before && heard[before].has_value(); }));
        names.append(heard.value(before).value_or(std::nullopt).value_or("Click here"));
    }
    return names;
}

} // namespace

void expectNamed(const Program& program)
{
    QStringList expected;
    for (const Click& click : program.clicks) {
        if (!click.keys && !click.name.isEmpty())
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

} // namespace lumagrid::foreign
