/*
 * Starts the real program with different arguments and checks its exit status and output. Each
 * test goes through `answerTo`, which takes the display variables away, so an argument must be
 * answered before Qt needs a desktop. The cases cover three outcomes: an answer with status 0, a
 * refusal with status 2, and Qt's options being skipped along with their values.
 */
#include <AppTestSupport/RunningProgram.h>
#include <Testing/Testing.h>

#include <QProcess>
#include <QRegularExpression>

using namespace lumagrid;

namespace {

// A status of -1 means that the program had to be killed.
struct Answer {
    int status;
    QString output, error;
};

/// Runs the program as a person would from a terminal without a desktop.
Answer answerTo(const QStringList& arguments)
{
    QProcess process;
    process.start("env",
                  QStringList{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", RunningProgram::executable()} + arguments);
    if (!process.waitForFinished(30'000)) {
        process.kill();
        // The process must be gone before `QProcess` is destroyed.
        process.waitForFinished();
        return {-1, {}, "still running after 30 s"};
    }
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace

TEST(CommandLine, AnswersHelpAndVersionWithoutADisplay)
{
    // The help spans several lines, so the dot has to match line breaks as well.
    const QRegularExpression help("^Usage: lumagrid \\[--help\\] \\[--version\\]\n.*  -h, --help .*--version .*\n$",
                                  QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression version("^lumagrid \\d+\\.\\d+\\.\\d+\n$");
    for (const auto& [argument, output] : {std::pair{"--help", help}, {"-h", help}, {"--version", version}}) {
        const Answer answer = answerTo({argument});
        EXPECT_EQ(answer.status, 0) << argument;
        EXPECT_TRUE(output.match(answer.output).hasMatch()) << argument;
        EXPECT_EQ(answer.error, "");
    }
}

TEST(CommandLine, RefusesWhatItDoesNotTakeWithTheUsageAndStatus2WithoutADisplay)
{
    const struct {
        QStringList arguments;
        QString sentence;
    } cases[] = {
        {{"--bogus"}, "lumagrid: unknown option '--bogus'"},
        {{"-x"}, "lumagrid: unknown option '-x'"},
        {{"--help=1"}, "lumagrid: unknown option '--help=1'"},
        {{"file.png"}, "lumagrid: unexpected argument 'file.png'"},
        {{"-"}, "lumagrid: unexpected argument '-'"},
        {{"--version", "file.png"}, "lumagrid: unexpected argument 'file.png'"},
        {{"-style", "fusion", "--bogus", "--help"}, "lumagrid: unknown option '--bogus'"},
        {{"-platform"}, "lumagrid: missing the value of option '-platform'"},
    };
    // A refusal wins over an answer found earlier: with `--version file.png` the version is not
    // printed, hence the empty output.
    for (const auto& [arguments, sentence] : cases) {
        const Answer answer = answerTo(arguments);
        EXPECT_EQ(answer.status, 2) << qPrintable(arguments.join(' '));
        EXPECT_TRUE(answer.error.startsWith(sentence + "\nUsage: lumagrid [--help] [--version]\n"))
            << qPrintable(arguments.join(' ') + ": " + answer.error);
        EXPECT_EQ(answer.output, "") << qPrintable(arguments.join(' '));
    }
}

TEST(CommandLine, PassesQtsOwnOptionsWithTheirValuesToQt)
{
    const QRegularExpression version("^lumagrid \\d+\\.\\d+\\.\\d+\n$");
    // Reaching `--version` proves the skipping: were `fusion` not taken as the value of `-style`,
    // it would be refused as an unexpected argument. In `-style=fusion -session` the value is
    // already there, so `-session` must count as an option.
    for (const QStringList& arguments : {QStringList{"-style", "fusion", "--version"},
                                         {"--platform", "offscreen", "-reverse", "--version"},
                                         {"-style=fusion", "-session", "lumagrid-1", "--version"}}) {
        const Answer answer = answerTo(arguments);
        EXPECT_EQ(answer.status, 0) << qPrintable(arguments.join(' ') + ": " + answer.error);
        EXPECT_TRUE(version.match(answer.output).hasMatch()) << qPrintable(arguments.join(' '));
    }
    // A value is Qt's, even one that looks like an argument of ours.
    EXPECT_EQ(answerTo({"-title", "file.png", "--version"}).status, 0);
}
