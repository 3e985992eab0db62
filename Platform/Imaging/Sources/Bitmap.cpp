#include "Bitmap.h"

#include <QPainter>

#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>

namespace lumagrid {

// glibc raises its threshold for mapping a block of its own to the size of each large block freed, and then keeps
// what a worker frees of the next ones in that worker's arena: a dozen workers held a frame or two each for nothing.
// Fixed, the threshold sends every large block back to the system as soon as it is freed.
[[maybe_unused]] static const bool largeBlocksAreMapped = mallopt(M_MMAP_THRESHOLD, 1 << 20) == 1;

QImage allocateBitmap(QSize size, QImage::Format format)
{
    constexpr size_t hugePage = 2 << 20;
    const size_t bytes = size.isEmpty() ? 0 : size_t(size.width()) * size_t(size.height()) * 4;
    if (bytes < 4 * hugePage)
        return {size, format};

    // Faulting in a frame page by page takes longer than decoding it.
    void* memory = nullptr;
    if (::posix_memalign(&memory, hugePage, bytes) != 0)
        return {};
    ::madvise(memory, bytes, MADV_HUGEPAGE);
    QImage bitmap(static_cast<uchar*>(memory), size.width(), size.height(), format, std::free, memory);
    if (bitmap.isNull())
        std::free(memory);
    return bitmap;
}

QImage plainBitmap(QImage pixels)
{
    pixels.convertTo(pixels.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return pixels;
}

QImage flattened(QImage pixels)
{
    if (!pixels.hasAlphaChannel())
        return plainBitmap(std::move(pixels));
    QImage result = allocateBitmap(pixels.size(), QImage::Format_RGB32);
    if (!result.isNull()) {
        result.fill(Qt::white);
        QPainter(&result).drawImage(result.rect(), pixels);
    }
    return result;
}

} // namespace lumagrid
