#pragma once

#include <Flow/Promise.h>

#include <QCache>
#include <QImage>

#include <deque>

namespace lumagrid {

/// Small pictures of image files that never change, decoded a few at a time on the workers and kept within a budget.
/// A null image stands for a file that is missing or damaged. Get it with `dependency<Thumbnails>()`.
class Thumbnails {
public:
    explicit Thumbnails(qsizetype budgetInBytes = 96 << 20) : m_cache(budgetInBytes) {}
    static std::shared_ptr<Thumbnails> liveValue() { return std::make_shared<Thumbnails>(); }

    /// The picture fitted into `bounds`, in device pixels, if it has been loaded. Cheap enough for painting.
    std::optional<QImage> cached(const QString& path, QSize bounds);
    /// Loads it, once however many ask. A request that is cancelled before its turn costs nothing.
    Task<QImage> load(QString path, QSize bounds);

private:
    using Key = std::pair<QString, QSize>;
    using Waiter = Promise<QImage>;

    void startNext();
    Task<> decode(Key key);

    QCache<Key, QImage> m_cache;
    QHash<Key, std::vector<std::weak_ptr<Waiter>>> m_waiters;
    std::deque<Key> m_queue;
    int m_running = 0;
    TaskScope m_tasks;
};

} // namespace lumagrid
