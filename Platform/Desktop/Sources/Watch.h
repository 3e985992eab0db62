#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace lumagrid {

/// Keeps a handler registered until it is reset or dropped. It may outlive whatever gave it out.
using Watch = std::shared_ptr<void>;

/// The handlers of one kind of event, each for as long as its `Watch` is kept.
template <class... Arguments> class Watchers {
public:
    using Handler = std::function<void(Arguments...)>;

    [[nodiscard]] Watch add(Handler handler)
    {
        std::erase_if(m_handlers, [](const auto& entry) { return entry.expired(); });
        const auto kept = std::make_shared<Handler>(std::move(handler));
        m_handlers.push_back(kept);
        return kept;
    }

    void notify(Arguments... arguments) const
    {
        // A copy: a handler may add or drop watches.
        for (const auto handlers = m_handlers; const auto& entry : handlers) {
            if (const auto handler = entry.lock())
                (*handler)(arguments...);
        }
    }

    bool isEmpty() const
    {
        return std::all_of(m_handlers.begin(), m_handlers.end(), [](const auto& entry) { return entry.expired(); });
    }

private:
    std::vector<std::weak_ptr<Handler>> m_handlers;
};

} // namespace lumagrid
