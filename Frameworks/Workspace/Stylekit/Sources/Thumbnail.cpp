#include "Thumbnail.h"

#include "Symbols.h"

#include <Flow/Dependencies.h>
#include <Imaging/Thumbnails.h>

#include <QPainter>
#include <QPainterPath>

#include <bit>

namespace lumagrid {

namespace {

/// Loads the thumbnails that one widget lacks, a few at a time. Each arrival repaints the widget, which asks again for
/// what it still shows, so nothing is decoded for what has merely scrolled past.
class Loader : public QObject {
public:
    static Loader& of(QWidget* widget)
    {
        for (QObject* child : widget->children())
            if (auto* loader = dynamic_cast<Loader*>(child))
                return *loader;
        return *new Loader(widget);
    }

    void request(const QString& path, QSize bounds)
    {
        if (m_loading.size() >= 6 || m_loading.contains(path))
            return;
        m_loading.insert(path);
        m_tasks.start(load(path, bounds));
    }

private:
    explicit Loader(QWidget* widget) : QObject(widget) {}

    Task<> load(QString path, QSize bounds)
    {
        co_await dependency<Thumbnails>().load(path, bounds);
        m_loading.remove(path);
        static_cast<QWidget*>(parent())->update();
    }

    QSet<QString> m_loading;
    TaskScope m_tasks;
};

/// Powers of two, so that a resized view seldom decodes again and views of like size share their pictures.
QSize boundsFor(const Thumbnail& thumbnail, QSizeF pixels)
{
    const auto side = [](double length) { return int(std::bit_ceil(uint(qBound(64.0, length, 1024.0)))); };
    const QSize bounds(side(pixels.width() / thumbnail.crop.width()), side(pixels.height() / thumbnail.crop.height()));
    // A long web page must still be wide enough to fill the rectangle.
    return thumbnail.fills ? bounds.expandedTo({0, 768}) : bounds;
}

void paintPicture(QPainter& painter, const QRectF& rect, const QImage& picture, const Thumbnail& thumbnail)
{
    const QRectF source = QTransform::fromScale(picture.width(), picture.height()).mapRect(thumbnail.crop);
    QRectF target(
        {}, source.size().scaled(rect.size(), thumbnail.fills ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio));
    target.moveCenter(rect.center());
    QPainterPath outline;
    outline.addRoundedRect(rect, thumbnail.box.radius, thumbnail.box.radius);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setClipPath(outline, Qt::IntersectClip);
    painter.drawImage(target, picture, source);
    painter.restore();
}

} // namespace

void Thumbnail::paint(QPainter& painter, const QRectF& rect) const
{
    const QSize bounds = boundsFor(*this, rect.size() * painter.device()->devicePixelRatioF());
    const auto picture = path.isEmpty() || crop.isEmpty() ? QImage() : dependency<Thumbnails>().cached(path, bounds);

    RoundedBox{.fill = box.fill, .radius = box.radius}.paint(painter, rect);
    if (!picture) {
        if (auto* widget = dynamic_cast<QWidget*>(painter.device()))
            Loader::of(widget).request(path, bounds);
    } else if (picture->isNull()) {
        paintSymbol(painter, rect, "photo", rect.height() < 60 ? 14 : 20, WorkspaceTheme::muted);
    } else {
        paintPicture(painter, rect, *picture, *this);
    }
    RoundedBox{.border = box.border, .radius = box.radius, .borderWidth = box.borderWidth}.paint(painter, rect);
}

void ThumbnailView::setThumbnail(const Thumbnail& thumbnail)
{
    if (std::exchange(m_thumbnail, thumbnail) != thumbnail)
        update();
}

void ThumbnailView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(isEnabled() ? 1 : WorkspaceTheme::disabledOpacity);
    m_thumbnail.paint(painter, rect());
}

} // namespace lumagrid
