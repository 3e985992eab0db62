#pragma once

#include <Flow/Promise.h>

#include <QImage>

#include <functional>
#include <memory>
#include <mutex>

struct pw_thread_loop;
struct pw_context;
struct pw_core;
struct pw_stream;
struct spa_hook;

namespace lumagrid::wayland {

/// A frame of a stream, and when it came.
struct Frame {
    QImage pixels;
    /// Counts from 1; 0 is no frame yet.
    quint64 serial = 0;
    /// Seconds on the monotonic clock.
    double arrival = 0;
};

/// One video stream of the screen, taken from PipeWire in memory buffers on PipeWire's own thread, holding its newest
/// frame. It stays open until dropped.
class FrameStream {
public:
    /// Takes the descriptor. `ended` is called on the main thread, once, when the stream fails or its sender goes. A
    /// window's frames leave out the shadow that its program draws around it.
    FrameStream(int remote, quint32 node, bool isWindow, std::function<void()> ended);
    ~FrameStream();
    FrameStream(const FrameStream&) = delete;
    FrameStream& operator=(const FrameStream&) = delete;

    Frame newest() const;
    /// The first frame after `serial`; the newest one when none has come within `seconds`.
    Task<Frame> frameAfter(quint64 serial, double seconds) const;
    /// How long to wait for the screen to settle, in seconds from the call.
    struct Settling {
        /// Without a first frame by then, the newest that there is.
        double firstWithin;
        /// Then until none has come for this long,
        double quiet;
        /// and not before this,
        double notBefore = 0;
        /// and not after this.
        double longest;
    };
    /// Waits until a frame has come after `serial` and the screen has settled, and answers the newest frame.
    Task<Frame> settledFrameAfter(quint64 serial, Settling settling) const;

    /// Between the stream's thread and the main thread.
    struct Shared;

private:
    void release();

    std::shared_ptr<Shared> m_shared;
    pw_thread_loop* m_loop = nullptr;
    pw_context* m_context = nullptr;
    pw_core* m_core = nullptr;
    pw_stream* m_stream = nullptr;
    std::unique_ptr<spa_hook> m_listener;
};

double monotonicSeconds();

} // namespace lumagrid::wayland
