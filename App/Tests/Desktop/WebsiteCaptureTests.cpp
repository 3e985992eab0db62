#include <AppTestSupport/RunningProgram.h>
#include <BrowserTestSupport/WebServer.h>

using namespace lumagrid;

TEST(WebsiteCapture, FromTheAddressListThroughAFailureToAnArchive)
{
    const TemporaryFolder exports;
    WebServer server;
    const QList<QUrl> urls{server.servePlain("/first", "red"), server.serve("/second", {"", 204}),
                           server.servePlain("/third", "blue")};
    RunningProgram program;
    // While pages load the test watches the disk, as reading the window would keep the server from answering.
    const auto endsAs = [&](CaptureOutcome outcome) {
        return eventually([&] { return program.sessions().value(0).outcome == outcome; }, 60);
    };
    program.click("Website Capture");
    program.click("Bulk insert");
    program.fill("URLs to insert", QUrl::toStringList(urls).join('\r'));
    program.click("Insert URLs");
    program.waitFor("URL 3");

    // The rows' buttons share a name, so the first row's is reached from its field.
    program.click("URL 1");
    program.press("Tab");
    program.press("space");
    program.click("Render preview");
    ASSERT_TRUE(eventually([&] { return server.requestCount("/first") > 0; }, 60));
    program.waitFor("Preview image");
    // The default options have a choice of the same name; the panel's is the tab stop after the preview.
    program.clickAt(program.reach("Preview image"));
    program.press("Tab");
    program.press("space");
    program.click("Mobile", "menu item");
    program.waitFor("Out of date");

    program.click("Start Capture");
    ASSERT_TRUE(endsAs(CaptureOutcome::partial));
    program.waitFor("127.0.0.1 sent no page to show.");

    server.servePlain("/second", "lime");
    program.click("Retry Failed");
    ASSERT_TRUE(endsAs(CaptureOutcome::complete));

    program.click("Export ZIP");
    program.choosePath(exports.filePath("pages.zip"));
    ASSERT_TRUE(eventually([&] { return QFile::exists(exports.filePath("pages.zip")); }, 60));
    outputOf("unzip", {"-j", exports.filePath("pages.zip"), "-d", exports.filePath("pages")});
    const QStringList files = filesIn(exports.filePath("pages"));
    ASSERT_EQ(files.size(), 3);
    for (const auto& [index, width, hue] : {std::tuple{0, 390, 0}, {1, 1920, 120}, {2, 1920, 240}}) {
        const QImage page(exports.filePath("pages/" + files[index]));
        EXPECT_EQ(page.width(), width);
        EXPECT_NEAR(page.pixelColor(100, 100).hue(), hue, 3);
    }
}
