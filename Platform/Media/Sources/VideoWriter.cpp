#include "VideoWriter.h"

#include "CallbackFile.h"
#include "Owned.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace lumagrid {

namespace {

constexpr const char* cannotStart = "Cannot start video export.";

// Measured at 1920 x 1080 with a lookahead of five frames, two of them on a thread of their own: x264 holds some
// 110 MB of its own and 19 to 26 MB more for each frame thread, in proportion to the size; counted here with room to
// spare. By default there are one and a half threads per core, 500 MB more on 15 cores, so it gets as many as its
// share of the memory allows, up to sixteen.
constexpr double sharedBytesPerPixel = 56, threadBytesPerPixel = 11.5;

int frameThreads(const VideoWriter::Format& format)
{
    const double pixels = std::max(double(format.size.width()) * format.size.height(), 1.0);
    return int(std::clamp((double(format.memory) / pixels - sharedBytesPerPixel) / threadBytesPerPixel, 1.0, 16.0));
}

void closeOutput(AVIOContext* output)
{
    av_freep(static_cast<void*>(&output->buffer));
    avio_context_free(&output);
}

AVIOContext* openOutput(CallbackFile* file)
{
    constexpr int bufferSize = 1 << 18;
    const auto write = [](void* target, uint8_t* bytes, int count) {
        return int(static_cast<CallbackFile*>(target)->write(bytes, count));
    };
    const auto seek = [](void* target, int64_t offset, int whence) -> int64_t {
        return whence & AVSEEK_SIZE ? -1 : static_cast<CallbackFile*>(target)->seek(offset, whence);
    };
    return avio_alloc_context(static_cast<uchar*>(av_malloc(bufferSize)), bufferSize, 1, file, nullptr, write, seek);
}

} // namespace

struct VideoFrame::Planes {
    Owned<AVFrame, av_frame_free> frame{av_frame_alloc()};
};

VideoFrame::VideoFrame(const QImage& image) : m_planes(std::make_shared<Planes>())
{
    AVFrame* frame = m_planes->frame.get();
    if (frame) {
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = image.width();
        frame->height = image.height();
    }
    if (!frame || av_frame_get_buffer(frame, 0) < 0)
        throw Error("Could not allocate video frame.");

    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    const Owned<SwsContext, sws_freeContext> converter(
        sws_getContext(frame->width, frame->height, AV_PIX_FMT_RGB32, frame->width, frame->height, AV_PIX_FMT_YUV420P,
                       SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
    if (!converter)
        throw Error("Could not render video frame.");
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(converter.get(), bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    const uint8_t* const source[4]{pixels.constBits()};
    const int stride[4]{int(pixels.bytesPerLine())};
    sws_scale(converter.get(), source, stride, 0, frame->height, frame->data, frame->linesize);
}

struct VideoWriter::Movie {
    CallbackFile file;
    Owned<AVIOContext, closeOutput> output{openOutput(&file)};
    Owned<AVFormatContext, avformat_free_context> container;
    Owned<AVCodecContext, avcodec_free_context> encoder;
    Owned<AVPacket, av_packet_free> packet{av_packet_alloc()};
    qint64 frameCount = 0;

    void require(bool success, const char* message) const
    {
        file.throwFailure();
        if (!success)
            throw Error(message);
    }

    void openEncoder(const Format& format)
    {
        const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
        encoder.reset(avcodec_alloc_context3(codec));
        require(codec && encoder, cannotStart);
        encoder->width = format.size.width();
        encoder->height = format.size.height();
        encoder->time_base = {1, format.framesPerSecond};
        encoder->framerate = {format.framesPerSecond, 1};
        encoder->bit_rate = format.bitsPerSecond;
        encoder->pix_fmt = AV_PIX_FMT_YUV420P;
        // Players guess the colours of an untagged video from its size.
        encoder->color_range = AVCOL_RANGE_MPEG;
        encoder->colorspace = AVCOL_SPC_BT709;
        encoder->color_primaries = AVCOL_PRI_BT709;
        encoder->color_trc = AVCOL_TRC_BT709;
        // Threads that each take a frame are a third quicker than threads that share each frame.
        encoder->thread_count = frameThreads(format);
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        av_opt_set(encoder->priv_data, "preset", "veryfast", 0);
        av_opt_set(encoder->priv_data, "x264-params", "rc-lookahead=5:sync-lookahead=2", 0);
        require(avcodec_open2(encoder.get(), codec, nullptr) >= 0, cannotStart);
    }

    void openContainer(qint64 expectedFrames)
    {
        AVFormatContext* mp4 = nullptr;
        avformat_alloc_output_context2(&mp4, nullptr, "mp4", nullptr);
        container.reset(mp4);
        AVStream* stream = mp4 ? avformat_new_stream(mp4, nullptr) : nullptr;
        require(stream && output && packet && avcodec_parameters_from_context(stream->codecpar, encoder.get()) >= 0,
                cannotStart);
        stream->time_base = encoder->time_base;
        stream->avg_frame_rate = encoder->framerate;
        mp4->pb = output.get();
        // Room for the index ahead of the frames, which saves moving them all once it is known.
        av_opt_set_int(mp4->priv_data, "moov_size", 4096 + 64 * expectedFrames, 0);
        require(avformat_write_header(mp4, nullptr) >= 0, cannotStart);
    }

    void writePackets() const
    {
        int result = 0;
        while ((result = avcodec_receive_packet(encoder.get(), packet.get())) >= 0) {
            // Without a duration the last frame is never shown.
            packet->duration = 1;
            av_packet_rescale_ts(packet.get(), encoder->time_base, container->streams[0]->time_base);
            require(av_write_frame(container.get(), packet.get()) >= 0, "Video export stopped.");
        }
        require(result == AVERROR(EAGAIN) || result == AVERROR_EOF, "Video export stopped.");
    }
};

VideoWriter::VideoWriter(ReplacementFile& file, const Format& format) : m_movie(new Movie{CallbackFile(file)})
{
    av_log_set_level(AV_LOG_QUIET);
    m_movie->openEncoder(format);
    m_movie->openContainer(format.frameCount);
}

VideoWriter::~VideoWriter() = default;

qint64 VideoWriter::encoderBytes(const Format& format)
{
    const double pixels = double(format.size.width()) * format.size.height();
    return qint64(pixels * (sharedBytesPerPixel + threadBytesPerPixel * frameThreads(format)));
}

void VideoWriter::add(const VideoFrame& frame)
{
    AVFrame* planes = frame.m_planes->frame.get();
    AVCodecContext* encoder = m_movie->encoder.get();
    planes->pts = m_movie->frameCount++;
    m_movie->require(planes->width == encoder->width && planes->height == encoder->height
                         && avcodec_send_frame(encoder, planes) >= 0,
                     "Video frame was rejected.");
    m_movie->writePackets();
}

void VideoWriter::finish()
{
    m_movie->require(avcodec_send_frame(m_movie->encoder.get(), nullptr) >= 0, "Video export failed.");
    m_movie->writePackets();
    m_movie->require(av_write_trailer(m_movie->container.get()) >= 0, "Video export failed.");
}

} // namespace lumagrid
