/*
 * Drives website captures from start to finished session, mostly with a scripted browser whose
 * pages are promises that the test settles by letter. A run asks the browser for an address, which
 * puts a promise in `pages`; `finish` or `fail` then takes it out and settles it, and the test
 * reads the outcome from the snapshot and from disk. The order of those calls is therefore the
 * order in which pages arrive. The last test uses real browser processes and a local web server
 * instead.
 */
#include <BrowserTestSupport/BrowserProcesses.h>
#include <BrowserTestSupport/WebServer.h>
#include <Pixelkern/CaptureError.h>
#include <StateholdTestSupport/TestWorkspace.h>
#include <Testing/ManualClock.h>
#include <Testing/Testing.h>

#include <QImageReader>

#include <csignal>

using namespace lumagrid;

namespace {

using C = WorkspaceCommand;
using enum WebsiteURLState::Kind;

/// Website runs over addresses of one letter, whose pages arrive when the test says so.
class WebsiteRun : public testing::Test {
protected:
    // The browser must be scripted before the first run, and again after every reopening, since
    // that makes a new store.
    WebsiteRun() { scriptTheBrowser(); }

    void scriptTheBrowser()
    {
        // Each request stores a fresh promise under the first letter of the host, replacing one
        // left over from an earlier run. A key in `pages` thus shows that the run has asked for
        // that address.
        workspace.store().websiteBrowser = [this](const QUrl& url, const Netprefs&) {
            return (pages[url.host()[0]] = {}).wait();
        };
    }

    static QStringList addresses(const QString& letters)
    {
        QStringList list;
        for (const QChar letter : letters)
            list << QString("https://") + letter;
        return list;
    }

    void send(const WorkspaceCommand& command) const
    {
        workspace.send(command);
        settle();
    }
    // With the default of 4, a fifth address is not requested until one of the first four is done.
    void start(const QString& letters, qint64 concurrency = 4) const
    {
        workspace.edit([&](WorkspaceSnapshot& snapshot) { snapshot.websiteRun.concurrency = concurrency; });
        send(C::CaptureWebsites{addresses(letters)});
    }

    WebsiteURLState::Kind stateOf(QChar letter) const
    {
        return workspace->run.websiteStates[addresses(letter)[0]].kind;
    }
    void finish(const QString& letters, const QString& note = {})
    {
        for (const QChar letter : letters) {
            QImage pixels(8, 8, QImage::Format_RGB32);
            pixels.fill(Qt::white);
            // Taking the promise out of the hash lets a later `contains` tell whether a new
            // request was made.
            pages.take(letter).resolve(Image(pixels), note);
            // Storing a page may go on after the promise is resolved, so this waits for the state
            // to change. A cancelled address is no longer capturing and passes at once.
            EXPECT_TRUE(eventually([&] { return stateOf(letter) != capturing; }));
            settle();
        }
    }
    void fail(const QString& letters)
    {
        for (const QChar letter : letters) {
            pages.take(letter).reject(std::make_exception_ptr(CaptureError::invalid("It broke.")));
            settle();
        }
    }

    /// Expects the run to be over, with that in the newest session on disk.
    void expectEnd(CaptureOutcome outcome, const QString& frames, qint64 unfinished, const char* status) const
    {
        EXPECT_FALSE(workspace->run.running || workspace->run.websiteRunning);
        EXPECT_EQ(workspace->run.status, status);
        // New sessions go to the front, so the first on disk is that of the latest run.
        const CaptureSession session = workspace.saved().first();
        QString titles;
        for (const CaptureFrame& frame : session.frames)
            titles += frame.title;
        EXPECT_EQ(titles, frames);
        EXPECT_EQ(session.outcome, outcome);
        EXPECT_EQ(session.failedURLCount, unfinished);
    }

    // Declared before the workspace, so that it is destroyed after the runtime whose browser
    // function writes to it.
    QHash<QChar, Promise<WebCapture::Page>> pages;
    TestWorkspace workspace;
};

// A single bad address or setting refuses the whole list before any session is made. In the second
// case the bare "a" passes and the message names only the ftp address; in the third "a" is fine,
// but the override for "b" has quality 0.
TEST_F(WebsiteRun, ABadStartCreatesNothing)
{
    workspace.edit([](WorkspaceSnapshot& snapshot) { snapshot.websiteRun.overrides["https://b"].quality = 0; });
    const std::pair<QStringList, const char*> cases[] = {{{" "}, "Add at least one website URL."},
                                                         {{"a", "ftp://a"}, "Invalid website URL: ftp://a"},
                                                         {addresses("ab"), "Quality must be between 1 and 100."}};
    for (const auto& [lines, message] : cases) {
        send(C::CaptureWebsites{lines});
        EXPECT_EQ(workspace->error, message);
        EXPECT_TRUE(!workspace->run.running && workspace->sessions.isEmpty());
    }
}

// An error page from the server still counts as a capture: the note stays with the address, and
// the number of failed addresses remains 0.
TEST_F(WebsiteRun, APageThatSaysSomethingOfItselfIsCompleteWithItsNote)
{
    start("ab");
    finish("a", "The server answered 404 Not Found; the screenshot shows its error page.");
    finish("b");
    expectEnd(CaptureOutcome::complete, "ab", 0, "Capture complete · 2 screenshots");
    const auto stateOf = [&](QChar letter) { return workspace->run.websiteStates[addresses(letter)[0]]; };
    EXPECT_EQ(stateOf('a'),
              (WebsiteURLState{WebsiteURLState::complete,
                               "The server answered 404 Not Found; the screenshot shows its error page."}));
    EXPECT_EQ(stateOf('b'), WebsiteURLState{WebsiteURLState::complete});
}

TEST_F(WebsiteRun, FramesStandInListOrderAndARetryFillsTheSameSession)
{
    start("abcd");
    // A start during a run is ignored, as the status still speaks of four addresses.
    start("x");
    EXPECT_EQ(workspace->run.status, "Capturing website 0 of 4");
    // "d" arrives before "c", yet the session must hold them as "cd".
    finish("dc");
    fail("ab");
    expectEnd(CaptureOutcome::partial, "cd", 2, "Capture incomplete · 2 screenshots, 2 URLs failed");
    EXPECT_EQ(workspace->current()->sourceLabel, "a");
    const QUuid website = workspace->current()->id;

    send(C::NewSession{"Other", true});
    send(C::RetryWebsites{addresses("b")});
    // The count is of addresses that are settled: "c" and "d" are complete, "a" is still failed,
    // and only "b" is under way.
    EXPECT_EQ(workspace->run.status, "Capturing website 3 of 4");
    EXPECT_EQ(workspace->activeSession, website);
    // This retry joins the one that is running. "a" is taken up again, but "c" already has its
    // frame and is not, which is why only "b" and "a" need to be finished below.
    send(C::RetryWebsites{addresses("ac")});
    EXPECT_TRUE(workspace->websiteRun.failures.isEmpty());
    finish("ba");
    EXPECT_EQ(workspace.order(), "abcd");
    EXPECT_EQ(workspace->current()->outcome, CaptureOutcome::complete);
    // The website session and "Other": the retries added no third one.
    EXPECT_EQ(workspace->sessions.size(), 2);
    EXPECT_EQ(workspace->activeSession, std::nullopt);
}

TEST_F(WebsiteRun, WithoutItsSessionOrAfterARestartARetryIsANewRun)
{
    start("abc");
    fail("abc");
    expectEnd(CaptureOutcome::failed, "", 3, "Capture failed · 0 screenshots, 3 URLs failed");
    send(C::DeleteSession{*workspace->selectedSession});
    // With the session gone there is nothing to fill, so the retry makes a new one. It counts only
    // its own two addresses, and the earlier failure of "a" is not part of the result.
    send(C::RetryWebsites{addresses("bc")});
    finish("b");
    fail("c");
    expectEnd(CaptureOutcome::partial, "b", 1, "Capture incomplete · 1 screenshot, 1 URL failed");

    workspace.reopen();
    scriptTheBrowser();
    // Failures are kept on disk with their messages, so a retry is still possible after a restart.
    EXPECT_EQ(workspace->websiteRun.failures, (QHash<QString, QString>{{"https://c", "It broke."}}));
    // Only "c" is recorded as failed, so it is the only one of the three that is captured.
    send(C::RetryWebsites{addresses("abc")});
    finish("c");
    expectEnd(CaptureOutcome::complete, "c", 0, "Capture complete · 1 screenshots");
}

TEST_F(WebsiteRun, ItsStatusSaysWhatBecameOfTheAddressesThatItLeftBehind)
{
    struct Case {
        const char* finished;
        const char* failed;
        const char* cancelled;
        CaptureOutcome outcome;
        const char* status;
    };
    for (const auto& [finished, failed, cancelled, outcome, status] :
         {Case{"ab", "", "", CaptureOutcome::complete, "Capture complete · 2 screenshots"},
          {"abc", "de", "", CaptureOutcome::partial, "Capture incomplete · 3 screenshots, 2 URLs failed"},
          {"a", "b", "c", CaptureOutcome::partial, "Capture incomplete · 1 screenshot, 1 URL failed, 1 URL cancelled"},
          {"", "ab", "", CaptureOutcome::failed, "Capture failed · 0 screenshots, 2 URLs failed"},
          {"", "a", "bc", CaptureOutcome::failed, "Capture failed · 0 screenshots, 1 URL failed, 2 URLs cancelled"}}) {
        // The second row has five addresses for four places: "a" to "d" are requested at once, and
        // the failure of "d" makes room for "e", which `fail` takes next.
        start(QString(finished) + failed + cancelled);
        for (const QChar letter : QString(cancelled))
            send(C::CancelWebsite{addresses(letter)[0]});
        fail(failed);
        finish(finished);
        // Cancelled addresses count as unfinished along with failed ones: the third row expects 1
        // + 1 = 2.
        expectEnd(outcome, finished, qstrlen(failed) + qstrlen(cancelled), status);
    }
}

TEST_F(WebsiteRun, CancelAndStopTakeEffectWithoutWaitingForAPage)
{
    for (const WorkspaceCommand& stop : std::vector<WorkspaceCommand>{C::StopWebsites{}, C::Stop{}}) {
        // With two places, "a" and "b" are under way and "c" waits. Cancelling "a" lets "c" start,
        // and finishing "b" lets "d" start, so the stop meets two open pages and "e" still
        // waiting.
        start("abcde", 2);
        send(C::CancelWebsite{"https://a"});
        EXPECT_EQ(stateOf('a'), cancelled);
        EXPECT_EQ(stateOf('c'), capturing);
        finish("b");
        send(stop);
        // This page arrives after the stop and must leave no frame behind.
        finish("c");
        expectEnd(CaptureOutcome::cancelled, "b", 4, "Capture cancelled · 1 screenshot, 4 URLs cancelled");
        for (const QChar letter : QString("cde"))
            EXPECT_EQ(stateOf(letter), cancelled);
    }
    // One image for "b" from each of the two rounds; the late "c" wrote no file.
    EXPECT_EQ(workspace.imageFiles().size(), 2);
}

TEST_F(WebsiteRun, APauseHoldsBackTheNextPageAndEndsWithTheRun)
{
    ManualClock& clock = ManualClock::install();
    start("ab", 1);
    send(C::Pause{});
    finish("a");
    clock.advance(5);
    // The only place is free once "a" is done, so it is the pause alone that keeps "b" from being
    // requested.
    EXPECT_FALSE(pages.contains('b'));
    // The same command lifts the pause.
    send(C::Pause{});
    clock.advance(1);
    // Asking to stop does not end the run: "b" still arrives and the run completes with both
    // frames.
    send(C::RequestStop{});
    finish("b");
    expectEnd(CaptureOutcome::complete, "ab", 0, "Capture complete · 2 screenshots");
    EXPECT_FALSE(workspace->run.paused || workspace->run.stopConfirmation);
}

TEST_F(WebsiteRun, ABatchThatEndsByItselfFillsItsTargetAndNoLaterRunDoes)
{
    const QUuid document = workspace.addDocument("Guide", "XY").id;
    // The batch goes in after page X and in list order, although "b" arrives first, so the
    // document reads "XabY". The run's own session gets the same two frames.
    send(C::SetCaptureTarget{document, workspace.page('X').id});
    start("ab");
    finish("ba");
    expectEnd(CaptureOutcome::complete, "ab", 0, "Capture complete · 2 screenshots");
    EXPECT_EQ(workspace->run.finishedActionDocument, document);
    EXPECT_EQ(workspace.order(), "XabY");

    start("c");
    finish("c");
    // X, a, b and Y: the target was used up by the first run, so "c" is not added.
    EXPECT_EQ(findById(workspace->sessions, document)->frames.size(), 4);
}

TEST(RealWebsiteRun, KeepsItsLimitOutlivesItsBrowserAndWritesEachFormat)
{
    BrowserProcesses processes;
    WebServer server;
    const TestWorkspace workspace;
    const QStringList formats{"png", "webp", "jpeg", "png", "jpeg"};
    QStringList addresses;
    workspace.edit([&](WorkspaceSnapshot& snapshot) {
        snapshot.websiteRun.concurrency = 2;
        for (const QString& format : formats) {
            addresses << server.hold(QString("/%1").arg(addresses.size())).toString();
            // The cast relies on this list having the order of the enum, so "png" is 1.
            snapshot.websiteRun.overrides[addresses.last()].format =
                Netprefs::Format(QStringList{"jpeg", "png", "webp"}.indexOf(format));
        }
    });
    workspace.send(C::CaptureWebsites{addresses});
    // The server holds its answers, so two waiting requests mean that both places are taken.
    ASSERT_TRUE(eventually([&] { return server.waitingCount() == 2; }));
    // The processes are frozen first, so that none can react to the end of another; SIGKILL also
    // ends stopped processes.
    processes.signal(SIGSTOP);
    processes.signal(SIGKILL);
    // Requests for the next two addresses show that the run goes on with a new browser. That "/4"
    // has not been asked for shows that the limit of two still holds.
    ASSERT_TRUE(eventually([&] { return server.requestCount("/2") + server.requestCount("/3") == 2; }));
    EXPECT_EQ(server.requestCount("/4"), 0);

    // Each page gets its own shade of blue: 0, 50, 100, 150 and 200.
    for (qsizetype index = 0; index < formats.size(); ++index)
        server.servePlain(QString("/%1").arg(index), QColor(0, 0, int(index) * 50).name());
    ASSERT_TRUE(eventually([&] { return !workspace->run.running; }, 120));
    const QString reason = "The browser quit unexpectedly.";
    EXPECT_EQ(workspace->websiteRun.failures,
              (QHash<QString, QString>{{addresses[0], reason}, {addresses[1], reason}}));

    // All five are named, but only the two failures are captured again, and their frames must take
    // the first two places.
    workspace.send(C::RetryWebsites{addresses});
    ASSERT_TRUE(eventually([&] { return !workspace->run.running; }, 120));
    const QList<CaptureFrame> frames = workspace.saved().first().frames;
    ASSERT_EQ(frames.size(), formats.size());
    for (qsizetype index = 0; index < frames.size(); ++index) {
        const QString file = workspace->fileURL(frames[index]);
        EXPECT_EQ(QString(QImageReader::imageFormat(file)), formats[index]);
        // The pixel is the bottom right corner of a 1920 × 1080 image, so a smaller picture would
        // fail too. The tolerance of 4 allows for lossy formats.
        EXPECT_NEAR(QImage(file).pixelColor(1919, 1079).blue(), int(index) * 50, 4);
    }
}

} // namespace
