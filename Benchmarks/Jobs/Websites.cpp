/*
 * Measures the capture of websites from a local server: speed against a headless browser,
 * stopping, ad and cookie blocking, and memory. Pages are first registered with the server, and
 * their addresses then go to a SessionStore, which captures them while the benchmark waits. Slow
 * or noisy figures are taken in alternating rounds, sorted and reported by their median. Memory is
 * read from /proc, for the program alone or together with its child processes, among them the
 * browser.
 */
#include "Benchmark.h"
#include "Measuring.h"
#include "WebServer.h"

#include <Lensbase/BlockLists.h>
#include <Netprefs/NetprefsFeature.h>
#include <Statehold/SessionStore.h>
#include <Storage/Files.h>

#include <QRegularExpression>
#include <QTimer>

namespace lumagrid::bench {

namespace {

// Used for the store and for the command-line browser alike, so that their times can be compared.
constexpr int atOnce = 4;

/// Pages of cards with text and gradients, each a little different, with `extra` at their end.
QStringList servePages(WebServer& server, int count, const QString& folder = {}, const QString& extra = {})
{
    QStringList addresses;
    for (int page = 0; page < count; ++page) {
        QString html = QString("<!doctype html><h1>Page %1</h1><main style='display:flex;flex-wrap:wrap'>").arg(page);
        // The hue follows from the page and the card: card 2 of page 1 gets 1 * 7 + 2 * 13 = 33.
        // Larger numbers are fine, since CSS hues wrap at 360.
        for (int card = 0; card < 60; ++card)
            html += QString("<p style='width:280px;margin:8px;padding:8px;border-radius:8px;"
                            "background:linear-gradient(hsl(%1,70%,85%),white)'>%2")
                        .arg(page * 7 + card * 13)
                        .arg(QString("Every page is captured individually. ").repeated(6));
        // With no folder the paths are /0, /1 and so on, which the shell command of the speed
        // benchmark relies on. A folder keeps a second set apart on the same server.
        addresses << server.serve(QString("%1/%2").arg(folder).arg(page), html + extra).toString();
    }
    return addresses;
}

// Starts a capture and returns once the store is no longer running. The current session must then
// hold exactly one frame for each address, so a run that lost a page throws instead of passing for
// a fast one. Repeated calls on one store rely on current() holding the frames of the latest run
// alone.
void captureAll(SessionStore& store, const QStringList& addresses, const QHash<QString, Netprefs>& options = {})
{
    store.captureWebsites(addresses, options, atOnce);
    waitUntil([&] { return !store.running; }, 900);
    if (store.current()->frames.size() != addresses.size())
        throw Error("A page failed: " + store.websiteRun->failures.values().value(0));
}

// Gives an empty text when the file can't be opened, as when a process has ended in the meantime,
// and the callers then count nothing for it.
QString processFile(const QString& path)
{
    QFile file("/proc/" + path);
    return file.open(QFile::ReadOnly) ? file.readAll() : QString();
}

/// The megabytes that a process holds now, shared pages counted by their share.
double memoryOf(const QString& process)
{
    // The first match is the total, since the Pss line comes before SwapPss. The value is in kB,
    // so 204,800 becomes 200 MB, and with no match the result is 0.
    static const QRegularExpression proportionalSize(R"(Pss:\s+(\d+))");
    return proportionalSize.match(processFile(process + "/smaps_rollup")).captured(1).toDouble() / 1024;
}

/// The same for a process and its descendants.
double memoryOfTree(const QString& process)
{
    double total = memoryOf(process);
    // The kernel lists children under the thread that started them, so all threads are visited,
    // not just the main one. The recursion goes on with the numeric ids found there, even when the
    // first call was given "self".
    for (const QString& thread : QDir("/proc/" + process + "/task").entryList({"[0-9]*"}))
        for (const QString& child :
             processFile(process + "/task/" + thread + "/children").split(' ', Qt::SkipEmptyParts))
            total += memoryOfTree(child);
    return total;
}

const Benchmark speed("websites", [] {
    WebServer server;
    const QStringList addresses = servePages(server, 20);
    const TemporaryFolder folder;
    // xargs puts the number in place of N in both the file name and the address, so /7 is saved as
    // 7.png. The range 0 to 19 must match the 20 pages served above.
    const double baseline = millisecondsOfShell(
        QString("seq 0 19 | xargs -P %1 -I N chromium-headless-shell --no-sandbox --disable-background-networking "
                "--window-size=1920,1080 --screenshot=N.png %2 2>&1")
            .arg(atOnce)
            .arg(server.url("/N").toString()),
        folder.path());

    SessionStore store(folder.filePath("Data"));
    StallMeter stalls;
    report({.name = "20 pages to frames, 4 at once",
            .value = millisecondsOf([&] { captureAll(store, addresses); }),
            .baseline = {{"--screenshot", baseline}},
            .target = ratioAtMost(1)});
    report({.name = "Longest stall of the main thread", .value = stalls.longest(), .target = atMost(100)});

    store.captureWebsites({server.hold("/never").toString(), server.hold("/nor-this").toString()}, {}, atOnce);
    // Both requests must have reached the server before the clock starts, or stopping would be
    // timed with nothing loading.
    waitUntil([&] { return server.waitingCount() == 2; });
    const double stopping = millisecondsOf([&] {
        store.stopWebsites();
        // Stopped means both that the store has ended its run and that the server has no request
        // left waiting.
        waitUntil([&] { return !store.running && server.waitingCount() == 0; });
    });
    report({.name = "Stopping two loading pages", .value = stopping, .target = atMost(500)});
});

/// Pages like those of `servePages`, each with its own style sheet, script and twelve pictures.
QStringList serveIllustratedPages(WebServer& server, int count)
{
    // The style sheet and the script are served once and shared by all pages, while every picture
    // has its own address: 20 pages ask for 240 different pictures.
    server.serve("/site.css",
                 {"p { font-family: sans-serif } img { width: 90px; height: 60px }", 200, {"Content-Type: text/css"}});
    server.serve("/site.js", {"document.body.dataset.ready = 1", 200, {"Content-Type: text/javascript"}});
    QStringList addresses;
    for (int page = 0; page < count; ++page) {
        QString html = QString("<!doctype html><link rel=stylesheet href=/site.css><h1>Page %1</h1><main "
                               "style='display:flex;flex-wrap:wrap'>")
                           .arg(page);
        for (int picture = 0; picture < 12; ++picture) {
            const QString path = QString("/images/%1/%2.svg").arg(page).arg(picture);
            server.serve(path,
                         {QString("<svg xmlns='http://www.w3.org/2000/svg' width='90' height='60'><rect "
                                  "width='90' height='60' fill='hsl(%1,60%,60%)'/></svg>")
                              .arg(page * 11 + picture * 29)
                              .toUtf8(),
                          200,
                          {"Content-Type: image/svg+xml"}});
            html += QString("<img src=%1>").arg(path);
        }
        for (int card = 0; card < 60; ++card)
            html += QString("<p style='width:280px;margin:8px;padding:8px;border-radius:8px;"
                            "background:linear-gradient(hsl(%1,70%,85%),white)'>%2")
                        .arg(page * 7 + card * 13)
                        .arg(QString("Every page is captured individually. ").repeated(6));
        // These paths are the same as those of `servePages` without a folder, so the two sets need
        // separate servers.
        addresses << server.serve(QString("/%1").arg(page), html + "</main><script src=/site.js></script>").toString();
    }
    return addresses;
}

/// Options for every address, with blocking on or off.
QHash<QString, Netprefs> blocking(const QStringList& addresses, bool on)
{
    // The keys are the very strings handed to captureWebsites as addresses.
    QHash<QString, Netprefs> options;
    for (const QString& address : addresses)
        options[address] = {.blockAds = on, .blockTrackers = on};
    return options;
}

/// The most memory that the program and its browser hold during 20 pages, in a process of its own so that only one
/// browser counts.
const ChildStep adsMemory("websites-ads-memory", [](const QStringList& arguments) -> QList<double> {
    // The server and the store are created in the child process, so "self" below means that child
    // and what it has started. The first argument must be present; "on" turns blocking on and any
    // other value leaves it off.
    WebServer server;
    const QStringList addresses = serveIllustratedPages(server, 20);
    const TemporaryFolder folder;
    SessionStore store(folder.path());
    double most = 0;
    QTimer sampling;
    // The timer fires on this thread while captureAll waits, so the wait has to keep processing
    // events. A peak shorter than the 100 ms between samples can be missed.
    QObject::connect(&sampling, &QTimer::timeout, [&] { most = std::max(most, memoryOfTree("self")); });
    sampling.start(100);
    captureAll(store, addresses, blocking(addresses, arguments[0] == "on"));
    return {most};
});

const Benchmark ads("websites-ads", [] {
    WebServer server;
    const QStringList addresses = serveIllustratedPages(server, 20);
    const TemporaryFolder folder;
    SessionStore store(folder.path());
    // The first request is timed here, before any capture, so that reading the lists is not
    // charged to the first run with blocking.
    const double reading = millisecondsOf([] { await(dependency<BlockLists>().description()); });
    const QString lists = await(dependency<BlockLists>().description());
    // Without the lists both ways would do the same work, and the comparison would look good while
    // measuring nothing.
    if (!lists.startsWith("Ads are blocked by EasyList"))
        throw Error("The lists are missing: " + lists);
    report({.name = "Reading EasyList and EasyPrivacy, once in a run", .value = reading});

    // Turn about, so that other work on the machine weighs on both alike; each way has a browser of its own.
    QList<double> plain, filtered;
    for (int round = 0; round < 4; ++round) {
        for (const bool on : {false, true}) {
            const double milliseconds = millisecondsOf([&] { captureAll(store, addresses, blocking(addresses, on)); });
            // Round 0 is run but not kept. That leaves three times for each way, and index 1 of
            // the sorted three is the median.
            if (round > 0)
                (on ? filtered : plain).append(milliseconds);
        }
    }
    std::ranges::sort(plain);
    std::ranges::sort(filtered);
    report({.name = "20 pages to frames with the ad and tracker lists, median of 3",
            .value = filtered[1],
            .baseline = {{"with blocking off", plain[1]}},
            .target = ratioAtMost(1.2)});
    QList<double> plainMemory, filteredMemory;
    for (int round = 0; round < 3; ++round) {
        // Each sample comes from a new child process, so the peak of one run can't carry over into
        // the next.
        plainMemory.append(adsMemory.run({"off"})[0]);
        filteredMemory.append(adsMemory.run({"on"})[0]);
    }
    std::ranges::sort(plainMemory);
    std::ranges::sort(filteredMemory);
    report({.name = "Peak memory with the browser, median of 3",
            .value = filteredMemory[1],
            .unit = "MB",
            .baseline = {{"with blocking off", plainMemory[1]}},
            .target = ratioAtMost(1.2)});
});

// Shows whether memory grows with the number of pages. One store captures 20 pages and then the
// other 180, so the second reading comes after 200 in all. With 500 MB after the first batch, at
// most 600 MB are allowed after the second.
const Benchmark memory("websites-memory", [] {
    WebServer server;
    const QStringList addresses = servePages(server, 200);
    const TemporaryFolder folder;
    SessionStore store(folder.path());
    const auto memoryAfter = [&](const QStringList& batch) {
        captureAll(store, batch);
        // The last pages' processes are still going; the browser itself stays for longer.
        idle(2);
        return memoryOfTree("self");
    };
    // Must be read before the larger batch, since both use the same store and browser.
    const double few = memoryAfter(addresses.first(20));
    report({.name = "Memory with the browser, 200 pages",
            .value = memoryAfter(addresses.sliced(20)),
            .unit = "MB",
            .baseline = {{"20 pages", few}},
            .target = ratioAtMost(1.2)});
});

// Captures the same plain and bannered pages with cookie banners left alone and with them
// rejected. The plain pages show what the rules cost where there is nothing to decline; the
// bannered ones add a fade of 300 ms, after which the banner removes itself.
const Benchmark consent("websites-consent", [] {
    WebServer server;
    const QStringList addresses = servePages(server, 20);
    // A banner that no rule knows, which fades out once declined.
    const QStringList bannered = servePages(server, 20, "/banner", R"html(</main>
        <div id=banner style='position:fixed;bottom:0;left:0;right:0;padding:16px;background:#222;color:white;
                              transition:opacity 300ms'>
            We use cookies to measure how the site is used. <button>Accept all</button>
            <button onclick="banner.style.opacity = 0; banner.ontransitionend = () => banner.remove()">Reject all</button>
        </div>)html");
    const TemporaryFolder folder;
    SessionStore store(folder.path());
    // The choice is set for every address, and the time covers the whole capture. A failed page
    // throws in captureAll, so it never enters the medians.
    const auto run = [&](Netprefs::Cookies cookies, const QStringList& addresses) {
        QHash<QString, Netprefs> options;
        for (const QString& address : addresses)
            options[address] = {.cookies = cookies};
        return millisecondsOf([&] { captureAll(store, addresses, options); });
    };
    // Turn about, so that other work on the machine weighs on both alike; the first round only warms up.
    QList<double> plain, rules, plainBannered, rulesBannered;
    // Overwritten in every round, so the last round is the one reported. The reading comes right
    // after the plain pages and before the bannered ones.
    double plainMemory = 0, rulesMemory = 0;
    for (int round = 0; round < 4; ++round) {
        for (const auto cookies : {Netprefs::Cookies::unchanged, Netprefs::Cookies::reject}) {
            const bool rejects = cookies == Netprefs::Cookies::reject;
            const double milliseconds = run(cookies, addresses);
            (rejects ? rulesMemory : plainMemory) = memoryOfTree("self");
            const double banneredMilliseconds = run(cookies, bannered);
            if (round > 0) {
                (rejects ? rules : plain).append(milliseconds);
                (rejects ? rulesBannered : plainBannered).append(banneredMilliseconds);
            }
        }
    }
    for (QList<double>* times : {&plain, &rules, &plainBannered, &rulesBannered})
        std::ranges::sort(*times);
    report({.name = "20 pages to frames with the cookie banner rules, median of 3",
            .value = rules[1],
            .baseline = {{"leaving banners unchanged", plain[1]}},
            .target = ratioAtMost(1.3)});
    report({.name = "The same with a banner that fades out once declined",
            .value = rulesBannered[1],
            .baseline = {{"leaving banners unchanged", plainBannered[1]}}});
    report({.name = "Memory with the browser after them",
            .value = rulesMemory,
            .unit = "MB",
            .baseline = {{"leaving banners unchanged", plainMemory}},
            .target = ratioAtMost(1.2)});
});

// Renders 200 previews one after another in a single options store and compares the program's own
// memory after the first 20 and after all of them. Processes of the browser are left out here,
// unlike in the other memory figures.
const Benchmark previews("websites-previews", [] {
    WebServer server;
    const QStringList addresses = servePages(server, 200);
    const StoreOf<NetprefsFeature> store({Shared(WorkspaceSnapshot())}, NetprefsFeature::reduce);
    // Set before the first address is sent, so that all the previews are rendered as full pages in
    // PNG.
    store.bind (&NetprefsFeature::State::setOptions)(Netprefs{.fullPage = true, .format = Netprefs::Format::png});
    const auto memoryAfter = [&](const QStringList& batch) {
        for (const QString& address : batch) {
            store.send(NetprefsFeature::SelectURL{QUrl(address)});
            store.send(NetprefsFeature::RenderPreview{});
            // This relies on `rendering` being set by the time send returns; otherwise the wait
            // would end before the preview had begun. Each preview is finished before the next
            // address is selected.
            waitUntil([&] { return !store->rendering; });
            if (!store->preview)
                throw Error("A preview failed: " + store->error().value_or(""));
        }
        idle(2);
        return memoryOf("self");
    };
    // The first 20 addresses are rendered before the other 180, so the second figure includes
    // whatever the store has kept from both batches.
    const double few = memoryAfter(addresses.first(20));
    report({.name = "Memory of the options panel after 200 full-page previews",
            .value = memoryAfter(addresses.sliced(20)),
            .unit = "MB",
            .baseline = {{"20 previews", few}},
            .target = ratioAtMost(1.2)});
});

} // namespace
} // namespace lumagrid::bench
