#pragma once

#include <BrowserTestSupport/BrowserProcesses.h>
#include <BrowserTestSupport/WebServer.h>
#include <Lensbase/BlockLists.h>
#include <Lensbase/WebCapture.h>
#include <Testing/ManualClock.h>
#include <Testing/Testing.h>

#include <QDir>
#include <QFile>

namespace lumagrid {

inline constexpr auto green = "#00ff00";
inline constexpr auto red = "#ff0000";

/// Web pages served on loopback, each captured in a browser of its own.
class WebCaptureTest : public testing::Test {
protected:
    using Wait = Netprefs::Wait;

    ~WebCaptureTest() override { resetDependencies(DependencyContext::test); }

    static Task<Image> capturing(QUrl url, Netprefs options = {.device = Netprefs::Device::mobile})
    {
        co_return (co_await WebCapture::captureInNewBrowser(url, options)).image;
    }
    static QString colorOf(const Image& image) { return image.pixels().pixelColor(200, 400).name(); }

    /// A red page that runs `script` once it has loaded; `done()` turns it green.
    QUrl pageRunning(const QString& script, const QString& html = {})
    {
        return server.servePlain("/", red,
                                 html + "<script>const done = () => document.body.style.background = 'lime';"
                                     + "onload = () => {" + script + "}</script>");
    }

    bool isAskedFor(const QString& path)
    {
        return eventually([&] { return server.requestCount(path) > 0; });
    }

    BrowserProcesses processes;
    WebServer server;
};

} // namespace lumagrid
