/*
 * Captures pages from a local test server in a real browser and judges them by pixel colours,
 * sizes, notes and failure texts. Where timing matters, a test holds a response back, starts the
 * capture with `Running`, and waits with `isAskedFor` until the page has really made its request.
 * Only then does it release the response or move the manual clock. The clock is put in place
 * before the capture starts, so that the capture's waits run on it. Colours mark stages: a page
 * usually starts red and turns green once the awaited event has come.
 */
#include "WebCaptureFixture.h"

using namespace lumagrid;

namespace {

TEST_F(WebCaptureTest, APageThatTheServerAnsweredWithAnErrorIsCapturedWithANoteOnIt)
{
    const Netprefs options{.device = Netprefs::Device::mobile};
    struct Case {
        int status;
        const char* note;
    };
    // An error status does not fail the capture: the server's error page is still pictured, and
    // only the note tells of it. The 200 case shows that a normal answer leaves the note empty.
    for (const auto [status, note] :
         {Case{404, "The server answered 404 Not Found; the screenshot shows its error page."},
          {503, "The server answered 503 Service Unavailable; the screenshot shows its error page."},
          {200, ""}}) {
        const QString path = QString("/%1").arg(status);
        const QUrl url =
            server.serve(path, {QString("<body style='background: %1'>Answer</body>").arg(red).toUtf8(), status});
        const WebCapture::Page page = await(WebCapture::captureInNewBrowser(url, options));
        EXPECT_EQ(colorOf(page.image), red);
        EXPECT_EQ(page.note, note);
    }
    // A status without a known name is reported by its number alone, and a redirect such as 302 is
    // no error, so it gets no note.
    EXPECT_EQ(WebCapture::noteOnStatus(599), "The server answered 599; the screenshot shows its error page.");
    EXPECT_EQ(WebCapture::noteOnStatus(302), "");
}

TEST_F(WebCaptureTest, EachDeviceLaysThePageOutAtItsSize)
{
    // Each media query matches only one exact viewport, so a size that is off by a single pixel
    // leaves the page blue. Blue is therefore right for the desktop alone.
    const QUrl url = server.serve("/", R"(<style>body { background: blue; height: 3000px }
        @media (width: 768px) and (height: 1024px) { body { background: lime } }
        @media (width: 390px) and (height: 844px) { body { background: red } }</style>)");
    using enum Netprefs::Device;
    for (const auto& [device, size, color] : {std::tuple{desktop, QSize(1920, 1080), "#0000ff"},
                                              {tablet, QSize(768, 1024), green},
                                              {mobile, QSize(390, 844), red}}) {
        const QImage pixels = await(capturing(url, {.device = device})).pixels();
        EXPECT_EQ(pixels.size(), size);
        // The page is 3000 pixels high and overflows every one of these viewports. A scroll bar
        // would cover the column next to the right edge, which is x = 1918 on the desktop.
        EXPECT_EQ(pixels.pixelColor(size.width() - 2, 10).name(), color) << "a scroll bar, or the wrong layout";
    }
    EXPECT_EQ(failureOf([&] { await(capturing(url, {.delay = 75})); }), "Delay must be between 0 and 60 seconds.");
}

TEST_F(WebCaptureTest, AFullPageKeepsItsViewportUnitsUpToTheSizeLimit)
{
    // The first block is one viewport high, 1080 pixels on the desktop, and the second fills the
    // rest: 16,000 - 1080 = 14,920. If the viewport were stretched to the page's height, `100vh`
    // would grow with it and the border between the colours would move. The script scrolls down to
    // show that the picture still begins at the top.
    const auto pageOf = [&](int height) {
        return server.servePlain(
            "/", "white",
            QString("<div style='height:100vh;background:red'></div>"
                    "<div style='height:%1px;background:lime'></div><script>scrollTo(0, 500)</script>")
                .arg(height - 1080));
    };
    const QImage pixels = await(capturing(pageOf(16'000), {.fullPage = true})).pixels();
    ASSERT_EQ(pixels.size(), QSize(1920, 16'000));
    // Rows 1079 and 1080 lie on either side of the border, and column 1919 is the last one, where
    // a scroll bar would show.
    for (const auto& [y, color] : {std::pair{0, red}, {1079, red}, {1080, green}, {15'999, green}})
        EXPECT_EQ(pixels.pixelColor(1919, y).name(), color) << y;

    // 16,000 pixels is the last height accepted; one more is refused instead of being cut off.
    EXPECT_EQ(failureOf([&] { await(capturing(pageOf(16'001), {.fullPage = true})); }),
              "Full page exceeds the safe capture size. Choose viewport capture for this URL.");
}

TEST_F(WebCaptureTest, AFullPageShowsTheLazyImagesThatArriveInTime)
{
    ManualClock& clock = ManualClock::install();
    const WebServer::Response lime{"<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                                   "<rect width='10' height='10' fill='lime'/></svg>",
                                   200,
                                   {"Content-Type: image/svg+xml"}};
    server.serve("/far.svg", lime);
    server.hold("/late.svg");
    // The images lie 12,000 pixels down, far below the mobile viewport, so the browser would not
    // load them by itself. The first one's `onload` fetches "/arrived", which tells the test that
    // the image has been loaded and not just asked for.
    const QUrl url =
        server.servePlain("/", red, R"html(<style>img { display: block; width: 390px; height: 500px }</style>
        <div style='height:12000px'></div><img loading=lazy src=/far.svg onload="fetch('/arrived')">
        <img loading=lazy src=/late.svg>)html");
    Running capture(capturing(url, {.device = Netprefs::Device::mobile, .fullPage = true}));
    // Both requests must be in before the clock moves, so that "/late.svg" is all that the capture
    // still waits for.
    ASSERT_TRUE(isAskedFor("/late.svg") && isAskedFor("/arrived"));
    clock.advance(9.9);
    EXPECT_FALSE(capture.isDone());
    // The lazy images get ten seconds in all, after which the page is captured without the missing
    // one.
    clock.advance(0.1);
    const QImage pixels = capture.result().pixels();
    // 12,000 + 500 + 500 = 13,000. Row 12,250 is the middle of the first image and row 12,750 the
    // middle of the second, where the red background shows through.
    ASSERT_EQ(pixels.height(), 13'000);
    EXPECT_EQ(pixels.pixelColor(200, 12'250).name(), green);
    EXPECT_EQ(pixels.pixelColor(200, 12'750).name(), red) << "an image that never came";

    // A page may overwrite built-in functions, and a full-page capture has to work without the
    // page's own `Promise.all`.
    const QUrl own = server.servePlain("/own", green, "<script>Promise.all = null</script>");
    EXPECT_EQ(colorOf(await(capturing(own, {.device = Netprefs::Device::mobile, .fullPage = true}))), green);
}

TEST_F(WebCaptureTest, EachWaitConditionWaitsForItsOwnMoment)
{
    server.hold("/image");
    server.hold("/data");
    // The page has a colour for each moment: red when the DOM is ready, blue at the load, and
    // green when "/data" and then "/more" have been answered. The chain uses both `fetch` and
    // `XMLHttpRequest`, so both kinds have to count as network traffic.
    const QUrl url = pageRunning(R"(document.body.style.background = 'blue';
        fetch('/data').then(() => { const request = new XMLHttpRequest; request.open('GET', '/more');
                                    request.onload = done; request.send(); }))",
                                 "<img src=/image>");
    Running load(capturing(url, {.wait = Wait::load}));
    Running idle(capturing(url, {.wait = Wait::idle}));
    // This finishes while "/image" is still held, which shows that the DOM condition does not wait
    // for images.
    EXPECT_EQ(colorOf(await(capturing(url, {.wait = Wait::dom}))), red);

    server.serve("/image", "");
    EXPECT_EQ(colorOf(load.result()), "#0000ff");

    // "/more" has to be held before "/data" is released, since the page asks for it as soon as
    // "/data" arrives.
    server.hold("/more");
    server.serve("/data", "");
    ASSERT_TRUE(isAskedFor("/more"));
    // A later page that has become idle shows that enough quiet time has passed.
    await(capturing(server.servePlain("/quiet", green), {.wait = Wait::idle}));
    EXPECT_FALSE(idle.isDone());
    server.serve("/more", "");
    EXPECT_EQ(colorOf(idle.result()), green);
}

TEST_F(WebCaptureTest, ARequestThatFailsAtOnceLeavesTheNetworkIdle)
{
    server.serve("/data", "");
    // `send` throws here because the request was never opened, and below because it was already
    // sent. A request counted before such a throw must not stay counted, or the network would
    // never seem idle.
    const QString unopened = "new XMLHttpRequest().send()";
    const QString sentTwice = "const r = new XMLHttpRequest; r.open('GET', '/data'); r.send(); r.send()";
    const QString brokenPromises = "Promise.prototype.finally = null; fetch('/data')";
    for (const QString& request : {unopened, sentTwice, brokenPromises}) {
        // The page turns green 100 ms after the request, so a green picture also shows that
        // idleness needs a longer quiet time than that.
        const QUrl url = pageRunning("try { " + request + " } catch {} setTimeout(done, 100)");
        EXPECT_EQ(colorOf(await(capturing(url, {.device = Netprefs::Device::mobile, .wait = Wait::idle}))), green)
            << qPrintable(request);
    }
}

TEST_F(WebCaptureTest, TheDelayFollowsTheLoad)
{
    ManualClock& clock = ManualClock::install();
    server.hold("/late");
    Running delayed(capturing(pageRunning("fetch('/late').then(() => { done(); fetch('/done') })"), {.delay = 5}));
    ASSERT_TRUE(isAskedFor("/late"));
    // At most 4.9 of the 5 seconds have passed, so the capture must still be open. The whole
    // capture of another page then gives it real time in which to finish too early.
    clock.advance(4.9);
    await(capturing(server.servePlain("/other", green)));
    server.serve("/late", "");
    ASSERT_TRUE(isAskedFor("/done"));
    EXPECT_FALSE(delayed.isDone());
    // Five more seconds are enough whether the delay began before or after the first step of the
    // clock.
    clock.advance(5);
    EXPECT_EQ(colorOf(delayed.result()), green);
}

TEST_F(WebCaptureTest, NoPageHoldsItsSlotForEver)
{
    ManualClock& clock = ManualClock::install();
    const QString timedOut = "Page load timed out: 127.0.0.1";
    // The synchronous request tells the server that the script has been reached; the endless loop
    // then blocks the page for good.
    const QString spin = "const r = new XMLHttpRequest; r.open('GET', '/%1', false); r.send(); for (;;);";
    server.hold("/image");
    // The page hangs in three places: on an image that never comes, in a script while the HTML is
    // parsed, and in the handler of a cookie banner's button. Nothing in the test presses that
    // button; the capture does so itself.
    const std::pair<QString, QString> cases[] = {
        {"image", "<img src=/image>"},
        {"parser", "<script>" + spin.arg("parser") + "</script>"},
        {"click",
         "<p style='position:fixed'>We use cookies.<button onclick=\"" + spin.arg("click") + "\">Reject</button>"},
    };
    for (const auto& [path, html] : cases) {
        Running capture(capturing(server.serve("/", html)));
        ASSERT_TRUE(isAskedFor('/' + path));
        clock.advance(29.9);
        EXPECT_FALSE(capture.isDone());
        clock.advance(0.1);
        EXPECT_EQ(failureOf([&] { capture.result(); }), timedOut) << qPrintable(path);
    }
    // A page that timed out must also give up its connection and its renderer process, blocked or
    // not. Both take a moment to go, so the test asks repeatedly.
    EXPECT_TRUE(eventually([&] { return server.waitingCount() == 0 && processes.ids("=renderer").size() <= 1; }));
}

TEST_F(WebCaptureTest, ANetworkThatNeverRestsTimesOut)
{
    /// Only the short waits between two probes pass, and at once.
    struct HurriedClock : ManualClock {
        double now() const override { return hurried; }
        Task<> sleep(double seconds) override
        {
            // A wait under one second is added to `now` and ends at once. A longer one stays on
            // the manual clock, which nobody advances here, so the timeout has to come from the
            // time that the probes add up.
            hurried += seconds < 1 ? seconds : 0;
            return ManualClock::sleep(seconds < 1 ? 0 : seconds);
        }
        double hurried = 0;
    };
    const Clock& clock = useDependency<Clock, HurriedClock>();
    server.hold("/data");
    EXPECT_EQ(failureOf([&] { await(capturing(pageRunning("fetch('/data')"), {.wait = Wait::idle})); }),
              "Network idle timed out.");
    // The probes end at the 30-second limit, give or take the length of the last one.
    EXPECT_NEAR(clock.now(), 30, 0.2);
}

TEST_F(WebCaptureTest, CancellingWaitsForNothingAndClosesThePage)
{
    Running capture(capturing(server.hold("/")));
    ASSERT_TRUE(isAskedFor("/"));
    capture.cancel();
    settle();
    // The server has still not answered, so the capture ended through the cancellation alone.
    EXPECT_TRUE(capture.isDone());
    EXPECT_THROW(capture.result(), CancellationError);
    EXPECT_TRUE(eventually([&] { return server.waitingCount() == 0; }));
}

} // namespace
