#include "Browser.h"

namespace lumagrid {

static Task<> prepare(std::shared_ptr<BrowserPage> page, Promise<std::shared_ptr<BrowserPage>> prepared)
{
    try {
        co_await page->open();
        prepared.resolve(page);
    } catch (...) {
        prepared.reject(std::current_exception());
    }
}

std::shared_ptr<Browser> Browser::testValue()
{
    // Frames from other sites run in processes of their own, as in a desktop Chromium.
    return std::make_shared<Browser>(
        QStringList{"--host-resolver-rules=MAP * 127.0.0.1", "--no-proxy-server", "--site-per-process"});
}

Task<std::shared_ptr<BrowserPage>> Browser::openPage(BrowserPage::Settings settings)
{
    checkCancellation();
    auto& connection = m_connections[settings.filter];
    if (!connection || !connection->isOpen())
        connection = std::make_shared<BrowserConnection>(m_extraArguments, settings.filter);

    // Opening goes on when the caller gives up: only a page whose context is known can be disposed of.
    const Promise<std::shared_ptr<BrowserPage>> prepared;
    m_tasks.startNow(prepare(std::make_shared<BrowserPage>(connection, std::move(settings)), prepared));
    co_return co_await prepared.wait();
}

} // namespace lumagrid
