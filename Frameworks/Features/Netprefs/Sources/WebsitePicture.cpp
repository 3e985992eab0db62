/*
 * Decodes preview bytes into an image and paints a copy scaled on a worker to the exact device
 * pixels, starting a new scaling when a paint finds the wrong size.
 */
#include "WebsitePicture.h"

#include <Flow/Background.h>
#include <Imaging/Scaling.h>
#include <Stylekit/WorkspaceTheme.h>

#include <QKeyEvent>
#include <QPainter>

namespace lumagrid {

WebsitePicture::WebsitePicture(std::function<void()> onOpen) : m_onOpen(std::move(onOpen))
{
    setAccessibleName(tr("Preview image"));
    setFocusPolicy(m_onOpen ? Qt::StrongFocus : Qt::NoFocus);
}

void WebsitePicture::setData(const std::optional<QByteArray>& data)
{
    const QByteArray bytes = data.value_or(QByteArray());
    // Compares buffers, not contents, which is cheap on every state change. Holding m_data keeps
    // the buffer alive, so its address cannot be reused for other bytes.
    if (bytes.constData() == m_data.constData())
        return;
    m_data = bytes;
    m_image = Image::fromBytes(bytes).value_or(Image());
    m_shown = {};
    // A scaling of the old image must not arrive later and fill m_shown.
    m_preparing.cancel();
    updateGeometry();
    update();
}

int WebsitePicture::heightForWidth(int width) const
{
    // Bounded by the image's own height: 1200 by 3000 at width 600 gives 1500.
    return hasImage() ? fittedSize(m_image.size(), {width, m_image.height()}).height() : 0;
}

void WebsitePicture::paintEvent(QPaintEvent*)
{
    if (!hasImage())
        return;
    QRect target({}, fittedSize(m_image.size(), size()));
    target.moveCenter(rect().center());
    // A 300 by 200 target at ratio 2 needs 600 by 400 pixels. Until they are ready, the previous
    // m_shown is stretched into the target.
    const QSize pixels = target.size() * devicePixelRatioF();
    if (m_shown.size() != pixels && !m_preparing.isWanted())
        m_preparing = m_tasks.start(prepare(pixels));

    QPainter painter(this);
    painter.drawImage(target, m_shown);
    paintFocusRing(painter, this, rect());
}

Task<> WebsitePicture::prepare(QSize pixels)
{
    m_shown = co_await background([image = m_image, pixels] { return scaled(image.pixels(), pixels); });
    update();
}

void WebsitePicture::mouseDoubleClickEvent(QMouseEvent*)
{
    if (m_onOpen)
        m_onOpen();
}

void WebsitePicture::keyPressEvent(QKeyEvent* event)
{
    if (m_onOpen && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Space))
        return m_onOpen();
    QWidget::keyPressEvent(event);
}

} // namespace lumagrid
