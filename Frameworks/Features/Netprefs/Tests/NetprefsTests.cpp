/*
 * Drives the panel and its store with actions and pressed controls, then checks the state that
 * results. The fixture swaps the client's render for promises, so a test decides when and in what
 * order the renders end. The last test puts the live client back and renders a page from a local
 * server.
 */
#include <BrowserTestSupport/WebServer.h>
#include <DesktopTestSupport/FakeDesktop.h>
#include <Netprefs/NetprefsPanel.h>
#include <Netprefs/WebsitePreviewClient.h>
#include <Pixelkern/CaptureError.h>
#include <StateholdTestSupport/CommandLog.h>
#include <Storage/Files.h>
#include <Testing/TestStore.h>
#include <Testing/Widgets.h>

#include <QTest>

using namespace lumagrid;

namespace {

using F = NetprefsFeature;

class NetprefsTest : public testing::Test {
protected:
    NetprefsTest()
    {
        // Every call appends a promise, so an index into `renders` is the order in which the
        // renders were started.
        dependency<WebsitePreviewClient>().render = [this](QUrl, Netprefs) { return renders.emplace_back().wait(); };
    }

    // Replaces the options as a whole: fields that the caller leaves out take their default
    // values.
    void setOptions(const Netprefs& options) const { store.bind (&F::State::setOptions)(options); }
    void finishRender(size_t index, const QByteArray& data)
    {
        renders.at(index).resolve(data);
        // Lets the store take in the result before the test goes on to check it.
        settle();
    }

    const QUrl a{"https://a"};
    const QUrl b{"https://b"};
    std::vector<Promise<QByteArray>> renders;
    CommandLog log;
    const TestStore<F> store{{Shared(WorkspaceSnapshot())}};
};

TEST_F(NetprefsTest, TheFormEditsTheDefaultsOrTheOverrideOfTheAddress)
{
    NetprefsPanel panel(store, [] {});
    panel.show();
    press("Block ads");
    // No address is selected yet, so this starts no render.
    press("Render preview");
    EXPECT_EQ(store->websiteRun().defaults, Netprefs{.blockAds = false});
    EXPECT_TRUE(renders.empty());

    store.send(F::SelectURL{a});
    EXPECT_TRUE(findControl("https://a/"));
    EXPECT_FALSE(findControl("Reset URL settings")->isEnabled());
    QTest::keyClick(findControl("Quality"), Qt::Key_Left);
    QTest::keyClick(findControl("Delay"), Qt::Key_Up);
    // The override starts from the defaults of that moment: it takes over the unblocked ads, and
    // one key press each moves the quality from 80 to 79 and the delay to 1.
    EXPECT_EQ(store->websiteRun().options("https://a"), (Netprefs{.delay = 1, .quality = 79, .blockAds = false}));
    EXPECT_EQ(store->websiteRun().defaults.quality, 80);

    setOptions({.delay = 1.5, .delayUnit = Netprefs::DelayUnit::milliseconds, .format = Netprefs::Format::png});
    // The delay is kept in seconds whatever the unit, so 1.5 is shown as 1500 milliseconds.
    EXPECT_EQ(findControl("Delay")->property("text"), "1500");
    EXPECT_FALSE(findControl("Quality")->isEnabled());

    press("Reset URL settings");
    EXPECT_TRUE(store->websiteRun().overrides.isEmpty());
    // The five saves are the ad switch, the two keys, `setOptions` and the reset. Selecting an
    // address saves nothing.
    EXPECT_EQ(log.take(), Commands(5, WorkspaceCommand::SaveWebsiteRun{}));
}

TEST_F(NetprefsTest, EachAddressKeepsItsLastPreview)
{
    store.send(F::SelectURL{a});
    store.send(F::RenderPreview{});
    // Takes the place of the first render, whose result must then be ignored while this one is
    // still awaited.
    store.send(F::RenderPreview{});
    setOptions({.fullPage = true});
    finishRender(0, "superseded");
    EXPECT_TRUE(store->rendering);
    finishRender(1, "kept");
    // The preview was rendered before `fullPage` was set, so it no longer fits the options.
    EXPECT_TRUE(store->stale());

    store.send(F::RenderPreview{});
    store.send(F::SelectURL{b});
    finishRender(2, "abandoned");
    EXPECT_FALSE(store->rendering);
    EXPECT_FALSE(store->preview);

    store.send(F::SelectURL{a});
    // Without the override the options are again those of the kept preview, which is therefore no
    // longer stale.
    store.send(F::Reset{});
    EXPECT_FALSE(store->stale());
    store.send(F::RenderPreview{});
    renders.back().reject(std::make_exception_ptr(CaptureError::invalid("It broke.")));
    settle();
    EXPECT_EQ(store->error(), "It broke.");
    EXPECT_EQ(store->preview, "kept");
    EXPECT_FALSE(store->rendering);
}

TEST_F(NetprefsTest, OnlyTheAddressesLookedAtLastKeepTheirPreviews)
{
    const auto address = [](qsizetype number) { return QUrl(QString("https://%1.test").arg(number)); };
    // Runs once more than the cache has room for, so exactly one preview has to go.
    for (qsizetype number = 0; number <= PreviewCache::capacity; ++number) {
        store.send(F::SelectURL{address(number)});
        store.send(F::RenderPreview{});
        finishRender(renders.size() - 1, QByteArray::number(number));
        // Looking at the first again keeps it among the recent ones.
        store.send(F::SelectURL{address(0)});
    }
    EXPECT_EQ(store->previews.size(), PreviewCache::capacity);
    // Address 0 was looked at again in each round, which leaves address 1 as the one seen longest
    // ago.
    for (const auto& [number, preview] : {std::pair{0, "0"}, {1, nullptr}, {2, "2"}}) {
        store.send(F::SelectURL{address(number)});
        EXPECT_EQ(store->preview, preview ? std::optional<QByteArray>(preview) : std::nullopt) << number;
    }
}

TEST_F(NetprefsTest, APanelThatLeavesTheScreenCancelsItsRender)
{
    NetprefsPanel panel(store, [] {});
    panel.show();
    store.send(F::SelectURL{a});
    press("Render preview");
    EXPECT_TRUE(findControl("Rendering preview…"));
    panel.hide();
    finishRender(0, "late");
    EXPECT_FALSE(store->rendering);
    EXPECT_FALSE(store->preview);
}

TEST_F(NetprefsTest, ARealPreviewIsSavedInTheFormatThatItWasRenderedFor)
{
    dependency<WebsitePreviewClient>() = WebsitePreviewClient::liveValue();
    auto& desktop = useDependency<Desktop, FakeDesktop>();
    const TemporaryFolder folder;
    WebServer server;
    store.send(F::SelectURL{server.servePlain("/", "lime")});
    setOptions({.device = Netprefs::Device::tablet, .format = Netprefs::Format::png});
    store.send(F::RenderPreview{});
    store.finish();
    // Changed after the render, to show that the saved file follows the preview and not the
    // current options.
    setOptions({.format = Netprefs::Format::jpeg});

    // The first round chooses no path, as a cancelled panel does, and must not leave an error.
    for (const QStringList& chosen : {QStringList(), {folder.filePath("saved")}}) {
        desktop.chosenPaths = chosen;
        store.send(F::DownloadPreview{});
        store.finish();
    }
    EXPECT_EQ(store->error(), std::nullopt);
    EXPECT_EQ(desktop.shownPanels.last().name, "preview.png");
    // Naming the format makes the decoding fail if the file holds anything but a PNG.
    const QImage saved = QImage::fromData(readFile(folder.filePath("saved")), "PNG");
    EXPECT_EQ(saved.size(), QSize(768, 1024));
    EXPECT_EQ(saved.pixelColor(5, 5).name(), "#00ff00");

    desktop.chosenPaths = {folder.filePath("missing/saved")};
    store.send(F::DownloadPreview{});
    store.finish();
    EXPECT_TRUE(store->error().value_or("").startsWith("Could not write"));
}

} // namespace
