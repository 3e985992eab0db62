/*
 * Runs queued actions one at a time and updates the observers once the queue is empty. Each action
 * goes through the reducer, and an effect it returns runs up to its first wait, so what it sends
 * meanwhile joins the same queue. Observers hold the core strongly while the core tracks them
 * weakly, so deleting an owner is enough to unsubscribe it.
 */
#include "Store.h"

#include <QEvent>
#include <QScopeGuard>
#include <QVariant>

namespace lumagrid::detail {

/// A child of the observing object, which keeps the store alive for it.
class StoreCore::Observer : public QObject {
public:
    Observer(QObject* owner, std::shared_ptr<StoreCore> core, std::function<void()> render, bool whileHidden)
        : QObject(owner), m_core(std::move(core)), m_render(std::move(render)),
          m_skipsHidden(!whileHidden && owner->isWidgetType())
    {
        if (m_skipsHidden)
            owner->installEventFilter(this);
    }

    void update()
    {
        // A hidden widget only notes that it missed something; however many updates it misses, the
        // next show event renders once.
        m_stale = m_skipsHidden && !parent()->property("visible").toBool();
        if (!m_stale)
            m_render();
    }

private:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show && std::exchange(m_stale, false))
            m_render();
        return false;
    }

    std::shared_ptr<StoreCore> m_core;
    std::function<void()> m_render;
    bool m_skipsHidden;
    bool m_stale = false;
};

static Task<> keepAndRun(AnyEffect effect, EffectContext context)
{
    co_await effect(std::move(context));
}

StoreCore::StoreCore(std::function<AnyEffect(const std::any&)> reduce) : m_reduce(std::move(reduce)) {}

StoreCore::~StoreCore() = default;

void StoreCore::send(std::any action)
{
    // Holds the core through the loop, as a render may drop the last handle. During destruction
    // the lock fails and the action is dropped.
    const auto self = weak_from_this().lock();
    if (!self)
        return;
    m_actions.push_back(std::move(action));
    if (std::exchange(m_busy, true))
        return;
    const auto done = qScopeGuard([this] { m_busy = false; });

    while (!m_actions.empty()) {
        const std::any next = std::move(m_actions.front());
        m_actions.pop_front();
        if (AnyEffect effect = m_reduce(next)) {
            EffectContext context{[this](std::any sent) { send(std::move(sent)); }, {}, &m_cancellables};
            m_effects.startNow(keepAndRun(std::move(effect), std::move(context)));
        }
        if (!m_actions.empty())
            continue;
        std::erase(m_observers, nullptr);
        // Iterates over a copy because a render may call observe(), and tests each pointer because
        // a render may delete another observer's owner.
        for (const auto& observer : std::vector(m_observers))
            if (observer)
                observer->update();
    }
}

void StoreCore::observe(QObject* owner, std::function<void()> render, bool whileHidden)
{
    m_observers.emplace_back(new Observer(owner, shared_from_this(), render, whileHidden));
    render();
}

} // namespace lumagrid::detail
