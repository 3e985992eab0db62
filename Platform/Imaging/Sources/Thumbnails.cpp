/*
 * Makes thumbnails on background workers through a queue keyed by path and bounds, so that
 * requests for the same picture share one decode. A request is answered from the cache or leaves a
 * waiter behind; each finished decode fills the cache, wakes its waiters and starts the next in
 * the queue.
 */
#include "Thumbnails.h"

#include "Scaling.h"

#include <Flow/Background.h>

#include <algorithm>

namespace lumagrid {

namespace {

QImage makeThumbnail(const QString& path, QSize bounds)
try {
    const auto image = Image::fromFile(path);
    return image ? scaled(*image, fittedSize(image->size(), bounds)).pixels() : QImage();
} catch (const std::exception&) {
    return {};
}

} // namespace

std::optional<QImage> Thumbnails::cached(const QString& path, QSize bounds)
{
    const QImage* found = m_cache.object({path, bounds});
    return found ? std::optional(*found) : std::nullopt;
}

Task<QImage> Thumbnails::load(QString path, QSize bounds)
{
    checkCancellation();
    if (const auto found = cached(path, bounds))
        co_return *found;
    const Key key{path, bounds};
    const auto waiter = std::make_shared<Waiter>();
    // A key stays in the map from queueing until its decode ends, so a request that comes during
    // the decode joins it instead of queueing again.
    if (!m_waiters.contains(key))
        m_queue.push_back(key);
    m_waiters[key].push_back(waiter);
    startNext();
    co_return co_await waiter->wait();
}

void Thumbnails::startNext()
{
    // Each holds a whole frame, and a capture run or an export needs the other workers.
    const int limit = std::clamp(workerCount() / 2, 1, 4);
    while (m_running < limit && !m_queue.empty()) {
        const Key key = std::move(m_queue.front());
        m_queue.pop_front();
        // The map holds weak pointers and load() the strong one, so a key whose requests are all
        // gone is dropped undecoded.
        if (std::ranges::all_of(m_waiters[key], &std::weak_ptr<Waiter>::expired)) {
            m_waiters.remove(key);
        } else {
            ++m_running;
            m_tasks.startNow(decode(key));
        }
    }
}

Task<> Thumbnails::decode(Key key)
{
    const QImage thumbnail = co_await background([key] { return makeThumbnail(key.first, key.second); });
    // The extra 1024 gives a null image a cost as well, so remembered failures also count against
    // the budget.
    m_cache.insert(key, new QImage(thumbnail), thumbnail.sizeInBytes() + 1024);
    for (const auto& weak : m_waiters.take(key))
        if (const auto waiter = weak.lock())
            waiter->resolve(thumbnail);
    --m_running;
    startNext();
}

} // namespace lumagrid
