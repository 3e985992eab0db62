#pragma once

#include "Connection.h"

#include <QImage>

namespace lumagrid::x11 {

/// Brings a pixmap's pixels over from the server: through shared memory, or over the wire from a remote server.
class PixelReader {
public:
    explicit PixelReader(std::shared_ptr<Connection> server);
    ~PixelReader();
    PixelReader(const PixelReader&) = delete;
    PixelReader& operator=(const PixelReader&) = delete;

    /// The top left of an opaque pixmap of depth 32; null on failure.
    QImage read(xcb_pixmap_t pixmap, QSize size);

private:
    bool reserve(size_t size);
    void release();

    std::shared_ptr<Connection> m_server;
    bool m_canShare;
    quint32 m_segment = 0;
    void* m_memory = nullptr;
    size_t m_size = 0;
};

} // namespace lumagrid::x11
