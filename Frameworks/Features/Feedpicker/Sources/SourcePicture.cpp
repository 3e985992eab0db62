#include "SourcePicture.h"

#include <Stylekit/Symbols.h>

#include <QPainter>

namespace lumagrid {

using namespace WorkspaceTheme;

void paintSourcePicture(QPainter& painter, const QRect& rect, const Image& thumbnail, const QString& symbol)
{
    RoundedBox{.fill = canvas, .radius = controlRadius}.paint(painter, rect);
    if (thumbnail.isNull())
        return paintSymbol(painter, rect, symbol, 22, muted);
    QRect target({}, thumbnail.size().scaled(rect.size().shrunkBy({4, 4, 4, 4}), Qt::KeepAspectRatio));
    target.moveCenter(rect.center());
    const QSize pixels = target.size() * painter.device()->devicePixelRatioF();
    painter.drawImage(target, thumbnail.pixels().scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    RoundedBox{.border = withOpacity(ink, 0.12)}.paint(painter, target);
}

} // namespace lumagrid
