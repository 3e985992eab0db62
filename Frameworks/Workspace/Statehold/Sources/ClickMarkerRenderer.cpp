/*
 * Paints click markers and cursors from the values that a mark stores. `draw` paints the marker's
 * shape first and then the cursor over its centre, through `drawCursor`. `preview` has the
 * settings make a sample mark and sends it through the same `draw`, so that a sample and a real
 * step look alike. Numbers from a mark are clamped before use, and missing ones get defaults.
 */
#include "ClickMarkerRenderer.h"

#include <Stylekit/WorkspaceTheme.h>

#include <QPainter>
#include <QPainterPath>

namespace lumagrid::ClickMarkerRenderer {

namespace {

using WorkspaceTheme::withOpacity;

QColor grey(float level, double opacity)
{
    return QColor::fromRgbF(level, level, level, float(opacity));
}

QPen roundPen(const QColor& color, double width)
{
    return {color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin};
}

// The fill comes second and covers the inner half of the edge. A `macPointer` 100 high has an edge
// 9 wide, of which 4.5 lie outside the outline.
void drawPointer(QPainter& painter, const QPolygonF& outline, const QPen& edge, const QColor& fill)
{
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    painter.strokePath(path, edge);
    painter.fillPath(path, fill);
}

} // namespace

std::optional<QColor> color(const std::optional<QString>& hex)
{
    const QByteArray text = hex.value_or(QString()).trimmed().toLatin1();
    const QByteArray digits = text.mid(1);
    // Encoding the bytes again must give the same digits. "#12G456" decodes without its G to 01 24
    // 56, which does not match "12g456", so it is refused.
    const QByteArray bytes = QByteArray::fromHex(digits);
    // Decoding skips whatever is no digit.
    if (!text.startsWith('#') || bytes.toHex() != digits.toLower() || (bytes.size() != 3 && bytes.size() != 4))
        return std::nullopt;
    // Alpha comes last here, whereas Qt's own eight-digit names put it first, so the text cannot
    // be handed to `QColor` as it is. The casts keep bytes above 7F from turning negative.
    return QColor(uchar(bytes[0]), uchar(bytes[1]), uchar(bytes[2]), bytes.size() == 4 ? uchar(bytes[3]) : 255);
}

QString hex(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return QString::asprintf("#%02X%02X%02X%02X", rgb.red(), rgb.green(), rgb.blue(), rgb.alpha());
}

void draw(QPainter& painter, const Mark& mark, const QRectF& rect, double imageHeight, std::optional<QColor> namedColor,
          std::optional<QColor> namedFill)
{
    const double opacity = qBound(0.0, mark.opacity.value_or(1), 1.0);
    // A colour from the caller wins over the mark's own, and the default comes last. The default
    // is parsed on each call, needed or not, so that constant must stay a readable colour.
    const QColor outline =
        namedColor.value_or(color(mark.color).value_or(*color(ClicktrailSettings::defaultMarkerBorderColor)));
    // Left empty when neither source has a colour, because the fill below then takes the outline's
    // colour at a lower strength.
    const std::optional<QColor> fill = namedFill ? namedFill : color(mark.fillColor);

    if (mark.markerShape != Mark::noMarkerShape) {
        QPainterPath shape;
        if (mark.markerShape == rawValue(ClicktrailSettings::MarkerShape::rectangle)) {
            const double radius = 0.18 * std::min(rect.width(), rect.height());
            shape.addRoundedRect(rect, radius, radius);
        } else {
            shape.addEllipse(rect);
        }
        // A sixteenth of the marker's height, but at least 2: a marker 80 high gets 5, one 16 high
        // gets 2. A stored width replaces this and is held between 0.5 and 100.
        const double width = qBound(0.5, mark.strokeWidth.value_or(std::max(0.0625 * rect.height(), 2.0)), 100.0);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // At opacity 0.5, a fill of its own is painted at 0.45 * 0.5 = 0.225, and one borrowed
        // from the outline at 0.125.
        painter.fillPath(shape, withOpacity(fill.value_or(outline), (fill ? fillOpacity : 0.25) * opacity));
        painter.strokePath(shape, roundPen(withOpacity(outline, opacity), width));
        painter.restore();
    }

    if (const auto style = fromRawValue<ClicktrailSettings::CursorStyle>(mark.cursorStyle.value_or(QString()))) {
        // The stored height is a share of the image's height, so a cursor keeps its proportion at
        // any scale: 0.05 of 1080 is 54. Small renderings still get 4.
        const double height = imageHeight * qBound(0.0, mark.cursorHeight.value_or(0.05), 10.0);
        drawCursor(painter, *style, rect.center(), std::max(height, 4.0), opacity);
    }
}

void drawCursor(QPainter& painter, ClicktrailSettings::CursorStyle style, QPointF point, double height, double opacity)
{
    using enum ClicktrailSettings::CursorStyle;
    // The shapes below are one unit high.
    const QTransform place(height, 0, 0, height, point.x(), point.y());
    const QColor white = grey(1, opacity), black = grey(0, opacity);
    QPainterPath path;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (style) {
    case macPointer:
        drawPointer(painter,
                    place.map(QPolygonF(
                        {{0, 0}, {0, 0.8}, {0.19, 0.635}, {0.33, 0.93}, {0.45, 0.875}, {0.315, 0.59}, {0.56, 0.59}})),
                    roundPen(white, 0.09 * height), black);
        break;
    case minimalArrow:
        drawPointer(painter, place.map(QPolygonF({{0, 0}, {0, 0.72}, {0.2, 0.55}, {0.5, 0.52}})),
                    roundPen(white, 0.06 * height), grey(0.12F, opacity));
        break;
    case touchDot:
        path.addEllipse(point, 0.35 * height, 0.35 * height);
        painter.fillPath(path, grey(0.1F, 0.45 * opacity));
        painter.strokePath(path, roundPen(grey(1, 0.9 * opacity), 0.07 * height));
        break;
    case crosshair:
        // Each arm starts 0.12 from the centre, which leaves the clicked spot itself visible.
        for (const QPointF direction : {QPointF(1, 0), {-1, 0}, {0, 1}, {0, -1}}) {
            path.moveTo(place.map(0.12 * direction));
            path.lineTo(place.map(0.5 * direction));
        }
        painter.strokePath(path, roundPen(white, 0.14 * height));
        // The narrower black line leaves a white rim of (0.14 - 0.06) / 2 = 0.04 on each side, so
        // the cross shows on dark and light images.
        painter.strokePath(path, roundPen(black, 0.06 * height));
        break;
    }
    painter.restore();
}

QImage preview(const ClicktrailSettings& settings, QSize size, double scale)
{
    constexpr double enlargement = 1.25;
    QImage image(size * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(QColor::fromRgbF(0.847F, 0.859F, 0.882F));
    // The sample stands for a smaller area shown 1.25 times enlarged. A size of 250 by 100 gives a
    // region of 200 by 80, whose centre (100, 40) lands on (125, 50). The mark's size is a share
    // of that region, so it is multiplied by the full size below.
    const QRectF region({}, QSizeF(size) / enlargement);
    const auto mark = settings.clickMark(region.center(), region.size(), enlargement, false);
    if (mark && !image.isNull()) {
        QRectF rect(0, 0, mark->width * size.width(), mark->height * size.height());
        rect.moveCenter(region.center() * enlargement);
        QPainter painter(&image);
        draw(painter, *mark, rect, size.height());
    }
    return image;
}

} // namespace lumagrid::ClickMarkerRenderer
