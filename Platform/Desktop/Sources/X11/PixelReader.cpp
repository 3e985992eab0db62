#include "PixelReader.h"

#include <Imaging/Bitmap.h>

#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/shm.h>

namespace lumagrid::x11 {

/// Sending a descriptor to a server that is reached over the network would break the connection.
static bool isLocal(const Connection& x)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    return getsockname(xcb_get_file_descriptor(x), reinterpret_cast<sockaddr*>(&address), &length) == 0
        && address.ss_family == AF_UNIX;
}

PixelReader::PixelReader(std::shared_ptr<Connection> server)
    : m_server(std::move(server)), m_canShare(isLocal(*m_server) && m_server->hasExtension("MIT-SHM"))
{}

PixelReader::~PixelReader()
{
    release();
}

void PixelReader::release()
{
    if (m_memory) {
        xcb_shm_detach(*m_server, m_segment);
        munmap(std::exchange(m_memory, nullptr), std::exchange(m_size, 0));
    }
}

bool PixelReader::reserve(size_t size)
{
    if (size <= m_size)
        return true;
    release();
    const int file = memfd_create("lumagrid-screenshot", MFD_CLOEXEC);
    if (file < 0)
        return false;
    void* memory = ftruncate(file, off_t(size)) == 0 ? mmap(nullptr, size, PROT_READ, MAP_SHARED, file, 0) : MAP_FAILED;
    if (memory == MAP_FAILED) {
        close(file);
        return false;
    }
    m_memory = memory;
    m_size = size;
    m_segment = xcb_generate_id(*m_server);
    // xcb closes the file once it is sent.
    m_canShare = m_server->succeeded(xcb_shm_attach_fd_checked(*m_server, m_segment, file, false));
    if (!m_canShare)
        release();
    return m_canShare;
}

QImage PixelReader::read(xcb_pixmap_t pixmap, QSize size)
{
    const Connection& x = *m_server;
    QImage pixels = allocateBitmap(size, QImage::Format_RGB32);
    if (pixels.isNull())
        return {};
    const auto length = size_t(pixels.sizeInBytes());
    const auto width = quint16(size.width()), height = quint16(size.height());
    constexpr quint32 allPlanes = ~0U;

    if (m_canShare && reserve(length)) {
        if (!x.reply(
                xcb_shm_get_image_reply,
                xcb_shm_get_image(x, pixmap, 0, 0, width, height, allPlanes, XCB_IMAGE_FORMAT_Z_PIXMAP, m_segment, 0)))
            return {};
        std::memcpy(pixels.bits(), m_memory, length);
        return pixels;
    }
    const auto image = x.reply(xcb_get_image_reply,
                               xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, 0, 0, width, height, allPlanes));
    if (!image || size_t(xcb_get_image_data_length(image.get())) != length)
        return {};
    std::memcpy(pixels.bits(), xcb_get_image_data(image.get()), length);
    return pixels;
}

} // namespace lumagrid::x11
