#include "PreviewPicture.h"

#include <Flow/Background.h>
#include <Imaging/Scaling.h>
#include <Stylekit/Stylekit.h>

#include <QPainter>

namespace lumagrid {

static QImage decode(const ScreenshotBytes& read, QSize bounds)
try {
    const auto image = read ? Image::fromBytes(read()) : std::nullopt;
    return image ? scaled(*image, fittedSize(image->size(), bounds)).pixels() : QImage();
} catch (const std::exception&) {
    return {};
}

PreviewPicture::PreviewPicture()
    : m_notice(new EmptyNotice("photo", tr("Image unavailable"), tr("The original capture file is missing."), true))
{
    ui::column(this, {m_notice});
    m_notice->hide();
}

void PreviewPicture::setImage(const QList<ScreenshotBytes>& images, qint64 index)
{
    if (index == m_index && images.isSharedWith(m_images))
        return;
    m_images = images;
    m_index = index;
    reload();
}

void PreviewPicture::reload()
{
    m_stale = true;
    if (m_tasks.isIdle())
        m_tasks.start(load());
}

Task<> PreviewPicture::load()
{
    // One at a time: a held arrow key skips images instead of piling them up.
    while (std::exchange(m_stale, false)) {
        m_picture = co_await background(
            [read = m_images.value(m_index), bounds = size() * devicePixelRatioF()] { return decode(read, bounds); });
        m_notice->setVisible(m_picture.isNull());
        update();
    }
}

void PreviewPicture::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    // On whole device pixels, or the picture would be blurred by a second scaling.
    const double scale = devicePixelRatioF();
    const QSize room = size() * scale;
    const bool fitted = m_picture.size().boundedTo(room) == m_picture.size()
        && (m_picture.width() == room.width() || m_picture.height() == room.height());
    const QSize shown = fitted ? m_picture.size() : m_picture.size().scaled(room, Qt::KeepAspectRatio);
    const QPoint corner((room.width() - shown.width()) / 2, (room.height() - shown.height()) / 2);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(corner) / scale, QSizeF(shown) / scale), m_picture);
}

} // namespace lumagrid
