#include <Glancer/GlancerHost.h>
#include <Storage/Files.h>
#include <Testing/TestStore.h>
#include <Testing/Widgets.h>

using namespace lumagrid;
using Glancer = GlancerFeature;

TEST(PreviewNavigation, StaysInRange)
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    struct Case {
        qint64 index, count, step;
        const char* title;
    };
    for (const auto [index, count, step, title] : {Case{3, 0, 1, "Frame 0 of 0"},
                                                   {0, -4, 0, "Frame 0 of 0"},
                                                   {9, 3, -1, "Frame 2 of 3"},
                                                   {-9, 3, -1, "Frame 1 of 3"},
                                                   {1, 3, most, "Frame 3 of 3"}}) {
        PreviewNavigation navigation(index, count);
        navigation.move(step);
        EXPECT_EQ(navigation.title(), title);
    }
}

TEST(GlancerFeature, OpensNothingAfterACloseOrAFailure)
{
    Promise<QList<ScreenshotBytes>> images;
    dependency<ScreenshotImagesClient>().load = [&](const QStringList&) { return images.wait(); };
    const TestStore<Glancer> store({});
    store.send(Glancer::Open{});
    store.send(Glancer::Close{});
    images.resolve(QList<ScreenshotBytes>(2));
    store.finish();

    images = {};
    images.reject(std::make_exception_ptr(Error("No images.")));
    store.send(Glancer::Open{});
    EXPECT_EQ(store->error, "No images.");
    EXPECT_FALSE(store->isPresented);
}

namespace {

/// The preview's window, hosted by a window of its own, reading real files.
struct GlancerHostTest : testing::Test {
    const TemporaryFolder folder;
    const TestStore<Glancer> store{{}};
    QWidget owner;

    GlancerHostTest()
    {
        dependency<ScreenshotImagesClient>() = ScreenshotImagesClient::liveValue();
        new GlancerHost(store, &owner);
        owner.show();
    }
};

} // namespace

TEST_F(GlancerHostTest, ShowsEachFileOrItsNoticeUntilEitherWindowGoes)
{

    const Glancer::Open open{{folder.filePath("missing.png"), folder.filePath("red.png")}};
    store.send(open);
    ASSERT_TRUE(eventually([] { return findControl("Image unavailable"); }));
    QWidget* window = findControl("Frame 1 of 2")->window();
    EXPECT_FALSE(findControl("Previous frame")->isEnabled());

    // Written only now, so it cannot have been read ahead of need.
    QImage red(30, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(open.paths[1]));
    press("Next frame");
    EXPECT_EQ(window->windowTitle(), "Frame 2 of 2");
    EXPECT_TRUE(eventually([&] { return window->grab().toImage().pixelColor(100, window->height() / 2) == Qt::red; }));
    EXPECT_FALSE(findControl("Image unavailable"));

    window->close();
    EXPECT_FALSE(store->isPresented);
    store.send(open);
    EXPECT_TRUE(findControl("Frame 1 of 2"));
    owner.hide();
    EXPECT_FALSE(findControl("Frame 1 of 2"));
    EXPECT_FALSE(store->isPresented);
}

TEST_F(GlancerHostTest, KeepsItsWindowForTheNextListAndCountsAnEmptyOne)
{

    store.send(Glancer::Open{{folder.filePath("a.png"), folder.filePath("b.png"), folder.filePath("c.png")}, 9});
    ASSERT_TRUE(eventually([] { return findControl("Frame 3 of 3"); }));
    QWidget* window = findControl("Frame 3 of 3")->window();
    EXPECT_FALSE(findControl("Next frame")->isEnabled());
    store.send(Glancer::Open{{}, 1});
    ASSERT_TRUE(eventually([] { return findControl("Frame 0 of 0"); }));
    EXPECT_EQ(findControl("Frame 0 of 0")->window(), window);
    EXPECT_EQ(window->windowTitle(), "Frame 0 of 0");
    EXPECT_FALSE(findControl("Previous frame")->isEnabled() || findControl("Next frame")->isEnabled());
    EXPECT_TRUE(eventually([] { return findControl("Image unavailable"); }));
}
