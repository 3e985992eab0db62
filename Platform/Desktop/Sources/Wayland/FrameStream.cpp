#include "FrameStream.h"

#include <Flow/Clock.h>
#include <Storage/Error.h>

#include <QCoreApplication>

#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wall"
#pragma clang diagnostic ignored "-Wextra"
#pragma clang diagnostic ignored "-Wc99-designator"
#pragma clang diagnostic ignored "-Wgnu-statement-expression-from-macro-expansion"
#include <pipewire/pipewire.h>
#include <spa/debug/types.h>
#include <spa/param/video/format-utils.h>
#pragma clang diagnostic pop

#include <unistd.h>

namespace lumagrid::wayland {

double monotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

struct FrameStream::Shared {
    mutable std::mutex mutex;
    Frame newest;
    Promise<> next;
    std::function<void()> ended;
    bool hasEnded = false;
    std::weak_ptr<Shared> self;
    pw_stream* stream = nullptr;
    bool isWindow = false;
    /// Known on PipeWire's thread only.
    spa_video_info_raw format{};

    void publish(QImage pixels)
    {
        Promise<> woken;
        {
            const std::lock_guard lock(mutex);
            newest = {std::move(pixels), newest.serial + 1, monotonicSeconds()};
            woken = std::exchange(next, Promise<>());
        }
        woken.resolve();
    }

    void end()
    {
        {
            const std::lock_guard lock(mutex);
            if (std::exchange(hasEnded, true))
                return;
        }
        QMetaObject::invokeMethod(
            qApp,
            [weak = self] {
                if (const auto shared = weak.lock(); shared && shared->ended)
                    std::exchange(shared->ended, nullptr)();
            },
            Qt::QueuedConnection);
    }
};

namespace {

std::once_flag pipeWireStarted;

/// A window without the shadow that its program draws around it: the compositor gives the shadow's pixels without their
/// alpha, on black, so they are black. A window's own edge may be black too, so no more than a shadow's width goes.
QRect withoutShadow(const QImage& pixels)
{
    constexpr int widestShadow = 100;
    const auto isBlack = [&](int x, int y) { return (pixels.pixel(x, y) & 0xffffff) == 0; };
    const auto rowIsBlack = [&](int y) {
        for (int x = 0; x < pixels.width(); ++x) {
            if (!isBlack(x, y))
                return false;
        }
        return true;
    };
    const auto columnIsBlack = [&](int x, int top, int bottom) {
        for (int y = top; y <= bottom; ++y) {
            if (!isBlack(x, y))
                return false;
        }
        return true;
    };
    int top = 0, bottom = pixels.height() - 1;
    while (top < qMin(widestShadow, bottom) && rowIsBlack(top))
        ++top;
    while (bottom > qMax(top, pixels.height() - 1 - widestShadow) && rowIsBlack(bottom))
        --bottom;
    int left = 0, right = pixels.width() - 1;
    while (left < qMin(widestShadow, right) && columnIsBlack(left, top, bottom))
        ++left;
    while (right > qMax(left, pixels.width() - 1 - widestShadow) && columnIsBlack(right, top, bottom))
        --right;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage copied(const spa_video_info_raw& format, const spa_buffer& buffer, bool isWindow)
{
    const spa_data& data = buffer.datas[0];
    if (!data.data || !data.chunk || data.chunk->size == 0 || (data.chunk->flags & SPA_CHUNK_FLAG_CORRUPTED))
        return {};
    const int width = int(format.size.width);
    const int height = int(format.size.height);
    const int stride = data.chunk->stride > 0 ? data.chunk->stride : width * 4;
    QRect part(0, 0, width, height);
    // A window's stream is as large as the largest the window has been, and says which part it fills now.
    if (const auto* crop = static_cast<const spa_meta_region*>(
            spa_buffer_find_meta_data(&buffer, SPA_META_VideoCrop, sizeof(spa_meta_region)));
        crop && spa_meta_region_is_valid(crop)) {
        part &= QRect(crop->region.position.x, crop->region.position.y, int(crop->region.size.width),
                      int(crop->region.size.height));
    }
    if (part.isEmpty() || qint64(stride) * height > qint64(data.maxsize))
        return {};
    const auto* bytes = static_cast<const uchar*>(data.data) + data.chunk->offset;
    const bool blueFirst = format.format == SPA_VIDEO_FORMAT_BGRx || format.format == SPA_VIDEO_FORMAT_BGRA;
    const QImage view(bytes + part.y() * stride + part.x() * 4, part.width(), part.height(), stride,
                      blueFirst ? QImage::Format_RGB32 : QImage::Format_RGBX8888);
    if (isWindow) {
        const QRect window = withoutShadow(view);
        return blueFirst ? view.copy(window) : view.copy(window).convertToFormat(QImage::Format_RGB32);
    }
    // A deep copy, as the buffer goes back to the compositor at once: a conversion to the format that the view has
    // already would share its bytes. Alpha may be 0 where the compositor drew nothing over the ground.
    return blueFirst ? view.copy() : view.convertToFormat(QImage::Format_RGB32);
}

void onProcess(void* data)
{
    auto& shared = *static_cast<FrameStream::Shared*>(data);
    pw_buffer* newest = nullptr;
    while (pw_buffer* next = pw_stream_dequeue_buffer(shared.stream)) {
        if (newest)
            pw_stream_queue_buffer(shared.stream, newest);
        newest = next;
    }
    if (!newest)
        return;
    QImage pixels = copied(shared.format, *newest->buffer, shared.isWindow);
    pw_stream_queue_buffer(shared.stream, newest);
    if (!pixels.isNull())
        shared.publish(std::move(pixels));
}

void onParamChanged(void* data, uint32_t id, const spa_pod* param)
{
    auto& shared = *static_cast<FrameStream::Shared*>(data);
    if (!param || id != SPA_PARAM_Format)
        return;
    spa_video_info_raw format{};
    if (spa_format_video_raw_parse(param, &format) < 0)
        return;
    shared.format = format;

    uint8_t storage[512];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage, sizeof(storage));
    // Memory the processor can read: a GPU buffer would need a GPU to read it.
    const spa_pod* params[] = {
        static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_dataType,
            SPA_POD_Int((1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr)))),
        static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_VideoCrop),
            SPA_PARAM_META_size, SPA_POD_Int(sizeof(spa_meta_region)))),
    };
    pw_stream_update_params(shared.stream, params, 2);
}

void onStateChanged(void* data, pw_stream_state, pw_stream_state state, const char*)
{
    if (state == PW_STREAM_STATE_ERROR || state == PW_STREAM_STATE_UNCONNECTED)
        static_cast<FrameStream::Shared*>(data)->end();
}

const pw_stream_events streamEvents = [] {
    pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.state_changed = onStateChanged;
    events.param_changed = onParamChanged;
    events.process = onProcess;
    return events;
}();

} // namespace

FrameStream::FrameStream(int remote, quint32 node, bool isWindow, std::function<void()> ended)
    : m_shared(std::make_shared<Shared>()), m_listener(std::make_unique<spa_hook>())
{
    m_shared->self = m_shared;
    m_shared->ended = std::move(ended);
    m_shared->isWindow = isWindow;
    std::call_once(pipeWireStarted, [] { pw_init(nullptr, nullptr); });
    m_loop = pw_thread_loop_new("lumagrid-frames", nullptr);
    m_context = pw_context_new(pw_thread_loop_get_loop(m_loop), nullptr, 0);
    if (!m_context || pw_thread_loop_start(m_loop) < 0) {
        close(remote);
        throw Error("PipeWire could not be started to receive the screen.");
    }
    pw_thread_loop_lock(m_loop);
    m_core = pw_context_connect_fd(m_context, remote, nullptr, 0);
    if (m_core) {
        m_stream = pw_stream_new(m_core, "Lumagrid",
                                 pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY, "Capture",
                                                   PW_KEY_MEDIA_ROLE, "Screen", nullptr));
    }
    if (m_stream) {
        m_shared->stream = m_stream;
        *m_listener = {};
        pw_stream_add_listener(m_stream, m_listener.get(), &streamEvents, m_shared.get());
        uint8_t storage[1024];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage, sizeof(storage));
        spa_rectangle size{1920, 1080}, smallest{1, 1}, largest{16384, 16384};
        spa_fraction rate{60, 1}, slowest{0, 1}, fastest{1000, 1};
        const spa_pod* formats[] = {static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
            SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw),
            SPA_FORMAT_VIDEO_format,
            SPA_POD_CHOICE_ENUM_Id(5, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA,
                                   SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA),
            SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&size, &smallest, &largest),
            SPA_FORMAT_VIDEO_framerate, SPA_POD_CHOICE_RANGE_Fraction(&rate, &slowest, &fastest)))};
        if (pw_stream_connect(m_stream, PW_DIRECTION_INPUT, node,
                              pw_stream_flags(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS), formats, 1)
            < 0) {
            pw_stream_destroy(std::exchange(m_stream, nullptr));
            m_shared->stream = nullptr;
        }
    }
    pw_thread_loop_unlock(m_loop);
    if (!m_stream) {
        if (!m_core)
            close(remote);
        release();
        throw Error("The screen's stream could not be opened.");
    }
}

FrameStream::~FrameStream()
{
    release();
}

void FrameStream::release()
{
    if (!m_loop)
        return;
    pw_thread_loop_lock(m_loop);
    if (m_stream)
        pw_stream_destroy(std::exchange(m_stream, nullptr));
    if (m_core)
        pw_core_disconnect(std::exchange(m_core, nullptr));
    pw_thread_loop_unlock(m_loop);
    pw_thread_loop_stop(m_loop);
    if (m_context)
        pw_context_destroy(std::exchange(m_context, nullptr));
    pw_thread_loop_destroy(std::exchange(m_loop, nullptr));
}

Frame FrameStream::newest() const
{
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->newest;
}

Task<Frame> FrameStream::frameAfter(quint64 serial, double seconds) const
{
    const std::shared_ptr<Shared> shared = m_shared;
    Promise<> next;
    {
        const std::lock_guard lock(shared->mutex);
        if (shared->newest.serial > serial || shared->hasEnded)
            co_return shared->newest;
        next = shared->next;
    }
    try {
        co_await withTimeout(seconds, next.wait());
    } catch (const TimeoutError&) {
    }
    const std::lock_guard lock(shared->mutex);
    co_return shared->newest;
}

Task<Frame> FrameStream::settledFrameAfter(quint64 serial, Settling settling) const
{
    const double start = monotonicSeconds();
    Frame frame = co_await frameAfter(serial, settling.firstWithin);
    while (frame.serial > serial && monotonicSeconds() - start < settling.longest) {
        // A frame that has been held a while already has been quiet for that while.
        const double now = monotonicSeconds();
        const double wait = std::max(settling.quiet - (now - frame.arrival), start + settling.notBefore - now);
        if (wait <= 0)
            break;
        Frame next = co_await frameAfter(frame.serial, wait);
        if (next.serial == frame.serial)
            break;
        frame = std::move(next);
    }
    co_return frame;
}

} // namespace lumagrid::wayland
