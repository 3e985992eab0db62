#pragma once

#include "BrowserPage.h"

#include <Flow/Dependencies.h>

#include <map>

namespace lumagrid {

/// Opens off-screen web pages. The browser behind them starts on first use, and again if it has ended since.
class Browser {
public:
    explicit Browser(QStringList extraArguments = {}) : m_extraArguments(std::move(extraArguments)) {}

    static std::shared_ptr<Browser> liveValue() { return std::make_shared<Browser>(); }
    /// The real browser, for which every host is this machine.
    static std::shared_ptr<Browser> testValue();

    /// A blank page that shares no cookies, storage or cache with any other.
    Task<std::shared_ptr<BrowserPage>> openPage(BrowserPage::Settings settings);

private:
    QStringList m_extraArguments;
    /// Blocking holds for a whole process, so there is one for each filter.
    std::map<std::shared_ptr<const ContentFilter>, std::shared_ptr<BrowserConnection>> m_connections;
    TaskScope m_tasks;
};

} // namespace lumagrid
