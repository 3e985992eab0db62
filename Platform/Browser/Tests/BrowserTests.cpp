/*
 * Drives real browser processes against a local web server and judges the pages mostly by the
 * colour of one pixel in a snapshot. Tests open pages through the shared Browser dependency, then
 * stop or kill its processes by signal, or move a manual clock, to see how failures are reported
 * and whether later pages still work. What happens in other processes is awaited with
 * eventually(), since it has no fixed moment.
 */
#include <Browser/Browser.h>
#include <BrowserTestSupport/BrowserProcesses.h>
#include <BrowserTestSupport/WebServer.h>
#include <Testing/ManualClock.h>
#include <Testing/Testing.h>

#include <QScopeGuard>

#include <csignal>

using namespace lumagrid;

namespace {

class BrowserTest : public testing::Test {
protected:
    using Stage = BrowserPage::Stage;

    // A destructor's body runs before the members are destroyed, so the dependencies are reset
    // while the server and the process helper still exist.
    ~BrowserTest() override { resetDependencies(DependencyContext::test); }

    static Task<std::shared_ptr<BrowserPage>> opening() { return dependency<Browser>().openPage({{400, 300}}); }

    static std::shared_ptr<BrowserPage> loaded(const QUrl& url)
    {
        const auto page = await(opening());
        await(page->load(url, Stage::loaded));
        return page;
    }

    // The point lies well inside the 400 by 300 page, so the background decides the colour.
    static QString colorOf(const std::shared_ptr<BrowserPage>& page)
    {
        return await(page->snapshot()).pixelColor(200, 200).name();
    }

    BrowserProcesses processes;
    WebServer server;
    // Its initializer calls the server, so it must be declared after it.
    const QUrl green = server.servePlain("/green", "#00ff00");
};

TEST_F(BrowserTest, APageThatCannotBeLoadedSaysWhy)
{
    const std::pair<QUrl, const char*> cases[] = {
        {WebServer::refusingUrl(), "127.0.0.1 refused the connection."},
        {QUrl("file:///etc/passwd"), "Only HTTP and HTTPS addresses can be captured."},
        {server.serve("/local", {"", 302, {"Location: file:///etc/passwd"}}),
         "127.0.0.1 redirects to an address that is not a web page."},
        {server.serve("/loop", {"", 302, {"Location: /loop"}}), "127.0.0.1 redirects too many times."},
        {server.serve("/download", {"data", 200, {"Content-Disposition: attachment; filename=saved.bin"}}),
         "The address is a download, not a web page."},
        {server.serve("/nothing", {"", 204}), "127.0.0.1 sent no page to show."},
        {server.serve("/away", "<script>location = '" + WebServer::refusingUrl().toString() + "'</script>"),
         "The page redirects to 127.0.0.1, which could not be loaded."},
    };
    // Loading and the snapshot are both inside failureOf, so the message counts whichever of the
    // two fails.
    for (const auto& [url, message] : cases)
        EXPECT_EQ(failureOf([&] { colorOf(loaded(url)); }), message);
    // The download case must not have left a folder behind in the home directory.
    EXPECT_FALSE(filesIn(QDir::homePath()).contains("Downloads"));
}

TEST_F(BrowserTest, DialogsPopUpsAndRedirectsEndOnTheRightPage)
{
    server.serve("/download", {"data", 200, {"Content-Disposition: attachment"}});
    // The same green page under another host name, so that the last case leaves the site.
    const QString elsewhere = server.url("/green", "elsewhere.test").toString();
    // Pages that begin green must stay as they are, with the script neither blocking them nor
    // leading them away. Those that begin red turn green only if the move to the next page is
    // followed.
    const std::pair<QString, QString> cases[] = {
        {"#00ff00", "alert('a'); confirm('b'); prompt('c')"},
        {"#00ff00", "window.open('')?.alert('a')"},
        {"#00ff00", "window.stop()"},
        {"#00ff00", "location = 'file:///etc/passwd'"},
        {"#00ff00", "location = '/download'"},
        {"#00ff00", "onload = () => history.pushState({}, '', '/other')"},
        {"red", "location = '/green'"},
        {"red", "location = '" + elsewhere + "'"},
    };
    for (const auto& [color, script] : cases)
        EXPECT_EQ(colorOf(loaded(server.servePlain("/", color, "<script>" + script + "</script>"))), "#00ff00")
            << qPrintable(script);
}

TEST_F(BrowserTest, APageThatKeepsMovingOnCanStillBeUsed)
{
    // Each page moves on to another host name after a delay that shrinks with the count: "?12"
    // waits 36 ms and goes to site12.test with "?11", and so on until "?0" stays.
    server.servePlain("/hop", "#00ff00", R"(<script>
        const left = Number(location.search.slice(1));
        if (left) onload = () => setTimeout(() => location = `//site${left}.test:${location.port}/hop?${left - 1}`, left * 3);
    </script>)");
    const auto page = loaded(server.url("/hop?12"));
    // Each round runs a script and takes a snapshot while the page may be moving, and both must
    // work on whichever page is current.
    while (await(page->evaluate("location.search")) != "?0")
        ASSERT_EQ(colorOf(page), "#00ff00");
}

TEST_F(BrowserTest, PagesShareNothingAndDoNotCallThemselvesHeadless)
{
    server.serve("/remember", {"<script>localStorage.seen = 1</script>", 200, {"Set-Cookie: seen=1"}});
    // Joins the cookie text and the number of stored items: "seen=1" and 1 give "seen=11", while a
    // page with neither gives "0".
    const QString memory = "document.cookie + localStorage.length";
    const auto first = loaded(server.url("/remember"));
    EXPECT_EQ(await(first->evaluate(memory)).toString(), "seen=11");
    EXPECT_EQ(await(loaded(green)->evaluate(memory)).toString(), "0");
    // Goes through the heads of the requests recorded so far, which takes in those of both pages.
    for (const auto& request : server.requests())
        EXPECT_FALSE(request.head.contains("Headless")) << request.head.constData();
    EXPECT_EQ(failureOf([&] { await(first->evaluate("missing()")); }),
              "A script failed on the page: ReferenceError: missing is not defined");
}

TEST_F(BrowserTest, ACrashFailsThePagesThenLoadingAndNoOthers)
{
    // The first text picks the processes to kill and also serves as the path of an image in the
    // page.
    const std::pair<const char*, const char*> cases[] = {{"--type=renderer", "The page crashed in the browser."},
                                                         {"chrom", "The browser quit unexpectedly."}};
    for (const auto& [victim, message] : cases) {
        const auto page = await(opening());
        // The held image keeps the load from finishing, and its request shows that the page's
        // process is at work before the signals are sent.
        server.hold(QString("/") + victim);
        Running loading(page->load(server.serve("/", QString("<img src='/%1'>").arg(victim)), Stage::loaded));
        ASSERT_TRUE(eventually([&] { return server.requestCount(QString("/") + victim) > 0; }));
        // Stopped first, so that the browser cannot notice its helpers go.
        processes.signal(SIGSTOP, victim);
        processes.signal(SIGKILL, victim);
        // The crash may come up in the load or only in the snapshot, so both are tried.
        const auto capture = [&] {
            loading.result();
            colorOf(page);
        };
        EXPECT_EQ(failureOf(capture), message);
        // A page opened after the crash must work, whether a helper or the whole browser was
        // killed.
        EXPECT_EQ(colorOf(loaded(green)), "#00ff00");
    }
}

TEST_F(BrowserTest, TheFrameScriptsWorldIsItsOwnAndAPageThatFloodsTheBrowserFailsAlone)
{
    BrowserPage::Settings settings{{400, 300}};
    settings.bindingName = "ping";
    QStringList heard;
    // The text returned here is run as a script in answer to the call. It marks the document's
    // root element, waiting for the document if it is still being read.
    settings.received = [&](BrowserPage*, BrowserPage::Document, QString text) {
        heard << text;
        return ready(
            QString("const mark = () => document.documentElement.dataset.answer = 'heard';"
                    "document.readyState === 'loading' ? addEventListener('DOMContentLoaded', mark) : mark()"));
    };
    // In a frame of a new process, the binding may come a moment after the script has begun.
    const QString calling = "const call = () => window.ping ? %1 : setTimeout(call, 5); call();";
    settings.frameScript = calling.arg("ping('hello')");
    // The page's own scripts see neither the binding nor what the frame script's world keeps.
    const QUrl seeking = server.servePlain(
        "/seeking", "#00ff00",
        "<script>if (window.ping || window.frameScriptValue) document.body.style.background = 'red'</script>");
    settings.frameScript += "; window.frameScriptValue = 1";
    const auto seeker = await(dependency<Browser>().openPage(settings));
    await(seeker->load(seeking, Stage::loaded));
    EXPECT_EQ(colorOf(seeker), "#00ff00");
    // The call can arrive after the load has finished, so it is awaited; the next check then wants
    // exactly one.
    EXPECT_TRUE(eventually([&] { return !heard.isEmpty(); }));
    EXPECT_EQ(heard, QStringList{"hello"});
    // Scripts of the page can read this mark because both worlds share the document's elements,
    // though not their global variables.
    EXPECT_TRUE(eventually(
        [&] { return await(seeker->evaluate("document.documentElement.dataset.answer")).toString() == "heard"; }));

    // Each call is answered with a megabyte, more than the browser takes in as fast.
    settings.frameScript = calling.arg("Array.from({length: 5000}, () => ping(''))");
    // 5000 calls answered with 1 << 20 characters each come to about 5 billion characters. `void`
    // keeps each answer from yielding the long string as its result.
    settings.received = [answer = "void '" + QString(1 << 20, 'x') + "'"](BrowserPage*, BrowserPage::Document,
                                                                          QString) { return ready(answer); };
    const auto flooding = await(dependency<Browser>().openPage(settings));
    // Opened before the flood begins, so that it shows whether a page that already exists survives
    // it.
    const auto quiet = await(opening());
    EXPECT_EQ(failureOf([&] { await(flooding->load(green, Stage::loaded)); }),
              "The page sent the browser more than it could take in, and was closed.");
    await(quiet->load(green, Stage::loaded));
    EXPECT_EQ(colorOf(quiet), "#00ff00");
    EXPECT_EQ(colorOf(loaded(green)), "#00ff00");
}

TEST_F(BrowserTest, AHungBrowserIsReplaced)
{
    ManualClock& clock = ManualClock::install();
    // Starts the browser, so that there are processes to stop.
    loaded(green);
    processes.signal(SIGSTOP);
    // Begun while the processes are stopped, so no answer can come and only the time limit can end
    // the wait.
    Running page(opening());
    clock.advance(BrowserConnection::timeLimit);
    EXPECT_EQ(failureOf([&] { page.result(); }), "The browser stopped responding.");
    // The stopped processes cannot end by themselves, so this shows that they were ended from
    // outside.
    EXPECT_TRUE(eventually([&] { return processes.areGone(); }));
    EXPECT_EQ(colorOf(loaded(green)), "#00ff00");
}

TEST_F(BrowserTest, TheBrowserEndsWhenIdleAndWithItsOwner)
{
    ManualClock& clock = ManualClock::install();
    // An opening that is given up must neither disturb the next page nor keep the browser running
    // at the end.
    Running abandoned(opening());
    abandoned.cancel();
    auto page = loaded(green);
    // Time alone must not end the browser while a page is held.
    clock.advance(20);
    EXPECT_EQ(colorOf(page), "#00ff00");

    page.reset();
    // The clock moves in each round, so the test does not depend on when the idle time begins to
    // count.
    EXPECT_TRUE(eventually([&] {
        clock.advance(1);
        return processes.areGone();
    }));

    loaded(green);
    EXPECT_FALSE(processes.areGone());
    // Temporary files must be gone as soon as this returns, while the processes may take a moment
    // longer.
    resetDependencies(DependencyContext::test);
    EXPECT_TRUE(filesIn(QDir::tempPath()).isEmpty());
    EXPECT_TRUE(eventually([&] { return processes.areGone(); }));
}

TEST_F(BrowserTest, NothingOutlivesAKilledProgram)
{
    // SIGKILL lets no destructor or handler run, and the stopped browser cannot notice its owner's
    // end, so neither side can clean up by itself.
    const auto dieWhileTheBrowserHangs = [&] {
        loaded(green);
        processes.signal(SIGSTOP);
        raise(SIGKILL);
    };
    // The statement runs in a child process, which dies in place of the test; the check below is
    // made by the parent.
    EXPECT_EXIT(dieWhileTheBrowserHangs(), testing::KilledBySignal(SIGKILL), "");
    EXPECT_TRUE(eventually([&] { return processes.areGone(); }));
}

TEST_F(BrowserTest, AMissingOrBrokenBrowserSaysSo)
{
    const QByteArray path = qgetenv("PATH");
    // Puts the search path back however the test ends, as later tests need it to find the browser.
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
    const TemporaryFolder programs;
    // An empty folder is the whole search path, so no browser can be found.
    qputenv("PATH", QFile::encodeName(programs.path()));
    EXPECT_TRUE(failureOf([] { await(opening()); }).contains("Install the package chromium-headless-shell"));

    const QString broken = programs.filePath("chromium-headless-shell");
    writeFile(broken, "#!/bin/sh\necho No usable sandbox. >&2\n");
    // Without the right to execute, the script could not be started at all and its message would
    // not be seen.
    QFile::setPermissions(broken, QFile::ReadOwner | QFile::ExeOwner);
    // The folder comes first, so the broken script is found before an installed browser of that
    // name.
    qputenv("PATH", qgetenv("PATH") + ':' + path);
    EXPECT_EQ(failureOf([] { await(opening()); }), "The browser could not be started. No usable sandbox.");
}

} // namespace
