/*
 * Converts between 32-bit bitmaps and JPEG data through libjpeg, whose fatal errors become an
 * empty or null result. Both directions set up the codec and move the rows inside
 * `ErrorTrap::attempt`, which an error leaves by a jump that runs no destructors. What owns memory
 * is therefore declared outside those calls, and a scope guard frees the codec however the
 * function ends.
 */
#include "Jpeg.h"

#include "Bitmap.h"
#include "Image.h"

#include <QScopeGuard>

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace lumagrid {

namespace {

constexpr bool isLittleEndian = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;

/// Turns libjpeg's errors, which would end the process, into a result.
struct ErrorTrap : jpeg_error_mgr {
    // Filled by `attempt` and valid only while that is still running, so libjpeg calls that can
    // fail belong inside it.
    std::jmp_buf exit;

    ErrorTrap()
    {
        jpeg_std_error(this);
        error_exit = [](j_common_ptr codec) { std::longjmp(static_cast<ErrorTrap*>(codec->err)->exit, 1); };
        // Missing data is only a warning to libjpeg, which paints the rest grey.
        emit_message = [](j_common_ptr codec, int) {
            if (codec->err->msg_code == JWRN_JPEG_EOF || codec->err->msg_code == JWRN_HIT_MARKER)
                codec->err->error_exit(codec);
        };
    }

    /// An error jumps out of `work`, which therefore must own nothing.
    bool attempt(const auto& work)
    {
        if (setjmp(exit))
            return false;
        work();
        return true;
    }
};

struct GrowingDestination : jpeg_destination_mgr {
    QByteArray bytes;

    GrowingDestination() : jpeg_destination_mgr{}
    {
        init_destination = [](j_compress_ptr codec) { of(codec).grow(); };
        empty_output_buffer = [](j_compress_ptr codec) -> boolean { return of(codec).grow(), TRUE; };
        term_destination = [](j_compress_ptr codec) { of(codec).bytes.chop(qsizetype(codec->dest->free_in_buffer)); };
    }

    static GrowingDestination& of(j_compress_ptr codec) { return *static_cast<GrowingDestination*>(codec->dest); }

    void grow()
    {
        // libjpeg asks for room only when the buffer is full, so all of it counts as used. The
        // size goes from 0 to 64 KiB, then to 192 KiB. Resizing may move the bytes, so the write
        // pointer is set anew.
        const qsizetype used = bytes.size();
        bytes.resize(used * 2 + (64 << 10));
        next_output_byte = reinterpret_cast<JOCTET*>(bytes.data() + used);
        free_in_buffer = size_t(bytes.size() - used);
    }
};

/// Print files store their inks inverted.
void convertFromInks(QImage& pixels)
{
    for (int y = 0; y < pixels.height(); ++y) {
        // Here 255 means no ink, so each colour is scaled by the black: 200 with a black of 128
        // gives 200 * 128 / 255 = 100. All the inks are read before the pixel overwrites them.
        uchar* ink = pixels.scanLine(y);
        for (int x = 0; x < pixels.width(); ++x, ink += 4)
            *reinterpret_cast<QRgb*>(ink) = qRgb(ink[0] * ink[3] / 255, ink[1] * ink[3] / 255, ink[2] * ink[3] / 255);
    }
}

} // namespace

QByteArray encodeJPEG(const QImage& pixels, int quality)
{
    const QImage bitmap = flattened(pixels);
    ErrorTrap trap;
    GrowingDestination destination;
    jpeg_compress_struct codec{.err = &trap};
    const auto destroy = qScopeGuard([&] { jpeg_destroy_compress(&codec); });
    const bool done = trap.attempt([&] {
        jpeg_create_compress(&codec);
        // Creating the codec clears its other fields but keeps the error handler, so they can be
        // set only from here on.
        codec.dest = &destination;
        codec.image_width = JDIMENSION(bitmap.width());
        codec.image_height = JDIMENSION(bitmap.height());
        codec.input_components = 4;
        codec.in_color_space = isLittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
        // The defaults depend on the input colour space and reset quality and sampling, so they go
        // between the two.
        jpeg_set_defaults(&codec);
        jpeg_set_quality(&codec, quality, TRUE);
        // Whoever asks for this much does not want coloured text smeared.
        if (quality >= 90)
            codec.comp_info[0].h_samp_factor = codec.comp_info[0].v_samp_factor = 1;
        jpeg_start_compress(&codec, TRUE);
        while (codec.next_scanline < codec.image_height) {
            auto* row = const_cast<uchar*>(bitmap.constScanLine(int(codec.next_scanline)));
            jpeg_write_scanlines(&codec, &row, 1);
        }
        jpeg_finish_compress(&codec);
    });
    return done ? std::move(destination.bytes) : QByteArray();
}

QImage decodeJPEG(QByteArrayView bytes)
{
    ErrorTrap trap;
    jpeg_decompress_struct codec{.err = &trap};
    const auto destroy = qScopeGuard([&] { jpeg_destroy_decompress(&codec); });
    // The header gets an attempt of its own, so that the size can be checked and the bitmap
    // allocated before any row is decoded.
    const bool hasHeader = trap.attempt([&] {
        jpeg_create_decompress(&codec);
        jpeg_mem_src(&codec, reinterpret_cast<const uchar*>(bytes.data()), size_t(bytes.size()));
        jpeg_read_header(&codec, TRUE);
    });
    if (!hasHeader || qint64(codec.image_width) * codec.image_height > Image::pixelLimit)
        return {};

    QImage pixels = allocateBitmap({int(codec.image_width), int(codec.image_height)}, QImage::Format_RGB32);
    const bool hasInks = codec.out_color_space == JCS_CMYK;
    // This format fills the fourth byte with 255, as `Format_RGB32` expects. CMYK rows keep their
    // four ink bytes, which fit the same pixels until they are converted.
    if (!hasInks)
        codec.out_color_space = isLittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    const auto readRows = [&] {
        jpeg_start_decompress(&codec);
        while (codec.output_scanline < codec.output_height) {
            uchar* row = pixels.scanLine(int(codec.output_scanline));
            jpeg_read_scanlines(&codec, &row, 1);
        }
    };
    if (pixels.isNull() || !trap.attempt(readRows))
        return {};
    if (hasInks)
        convertFromInks(pixels);
    return pixels;
}

} // namespace lumagrid
