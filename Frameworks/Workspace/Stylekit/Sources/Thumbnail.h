#pragma once

#include "WorkspaceTheme.h"

#include <QWidget>

namespace lumagrid {

/// A small picture of an image file that never changes, decoded off the main thread and cached.
struct Thumbnail {
    /// A missing or damaged file shows the symbol "photo", as does an empty path.
    QString path;
    /// The part that is shown, in fractions of the image.
    QRectF crop{0, 0, 1, 1};
    /// Covers the whole rectangle and loses the excess, instead of fitting into it.
    bool fills = false;
    /// Its fill lies behind the picture and its border over it.
    RoundedBox box;

    /// The painter's widget is repainted when the picture has arrived.
    void paint(QPainter& painter, const QRectF& rect) const;
    bool operator==(const Thumbnail&) const = default;
};

/// A thumbnail that stands by itself, as large as it is made.
class ThumbnailView : public QWidget {
public:
    explicit ThumbnailView(Thumbnail thumbnail = {}) : m_thumbnail(std::move(thumbnail)) {}
    void setThumbnail(const Thumbnail& thumbnail);

private:
    void paintEvent(QPaintEvent*) override;

    Thumbnail m_thumbnail;
};

} // namespace lumagrid
