#include "MarkRenderer.h"

#include "ClickMarkerRenderer.h"

#include <Imaging/Blur.h>
#include <Pixelkern/CaptureError.h>
#include <Stylekit/WorkspaceTheme.h>

#include <QPainter>
#include <QPainterPath>

#include <numbers>

namespace lumagrid::MarkRenderer {

namespace {

constexpr const char* defaultColor = "Red";

QColor colorOf(const Mark& mark)
{
    const QColor color = namedColor(mark.color.value_or(defaultColor)).value_or(*namedColor(defaultColor));
    return WorkspaceTheme::withOpacity(color, qBound(0.0, mark.opacity.value_or(1), 1.0));
}

QPainterPath outline(const Mark& mark, const QRectF& rect, double imageWidth)
{
    QPainterPath path;
    if (mark.kind == Mark::Kind::rectangle) {
        path.addRect(rect);
    } else if (mark.kind == Mark::Kind::ellipse) {
        path.addEllipse(rect);
    } else {
        const QPointF start(mark.reverseX == true ? rect.right() : rect.left(),
                            mark.reverseY == true ? rect.bottom() : rect.top());
        const QPointF end = 2 * rect.center() - start;
        path.addPolygon(QPolygonF({start, end}));
        if (mark.kind == Mark::Kind::arrow) {
            const double angle = std::atan2(end.y() - start.y(), end.x() - start.x());
            const auto barb = [&](double turn) {
                return end - std::max(imageWidth / 60, 20.0) * QPointF(std::cos(angle + turn), std::sin(angle + turn));
            };
            path.addPolygon(QPolygonF({barb(-std::numbers::pi / 6), end, barb(std::numbers::pi / 6)}));
        }
    }
    return path;
}

void drawText(QPainter& painter, const Mark& mark, const QRectF& rect, double defaultSize)
{
    if (rect.isEmpty())
        return;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setFont(font(qBound(1.0, mark.fontSize.value_or(defaultSize), 512.0), QFont::Bold));
    painter.setPen(colorOf(mark));
    painter.drawText(rect, mark.text, option);
}

void drawStepNumber(QPainter& painter, const Mark& mark, const QRectF& rect)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colorOf(mark));
    painter.drawEllipse(rect);
    painter.setPen(Qt::white);
    painter.setFont(font(qBound(14.0, 0.6 * rect.height(), 4096.0), QFont::Bold));
    painter.drawText(rect, Qt::AlignCenter, mark.text);
}

/// Every pixel that the mark touches: a half-covered one would give away half of what it hides.
QRect coveredPixels(const Mark& mark, QSize imageSize)
{
    const QRectF rect = box(mark, imageSize);
    return rect.isEmpty() ? QRect() : rect.toAlignedRect() & QRect({}, imageSize);
}

void drawRedactions(QPainter& painter, const QList<Mark>& marks, QSize imageSize)
{
    for (const Mark& mark : marks)
        if (mark.kind == Mark::Kind::redact)
            draw(painter, mark, imageSize);
}

/// A blurred part of the screenshot and where it goes.
struct Patch {
    QRect region;
    QImage pixels;
};

double blurRadius(const Mark& mark, QSize screenshotSize, QSize imageSize)
{
    const double strength = qBound(2.0, mark.blurStrength.value_or(defaults(imageSize).blurStrength), 100.0);
    return strength * (double(screenshotSize.width()) / imageSize.width());
}

/// The part of the screenshot around a blur's region that its patch is made from.
QRect blurSource(const QRect& region, double radius, const QRect& shown)
{
    const int margin = int(3 * radius) + 1;
    return region.adjusted(-margin, -margin, margin, margin) & shown;
}

Patch blurPatch(const Mark& mark, const QList<Mark>& marks, const QImage& screenshot, const QRect& shown,
                QSize imageSize)
{
    const QRect region = coveredPixels(mark, screenshot.size()) & shown;
    if (region.isEmpty())
        return {};
    const double radius = blurRadius(mark, screenshot.size(), imageSize);
    const QRect around = blurSource(region, radius, shown);

    QImage source = screenshot.copy(around);
    if (!source.isNull()) {
        QPainter redacting(&source);
        redacting.translate(-around.topLeft());
        drawRedactions(redacting, marks, screenshot.size());
    }
    QImage result = blurred(source, region.translated(-around.topLeft()), radius);
    if (result.isNull())
        throw CaptureError::invalid("Blur failed. Nothing was exported.");
    return {region, std::move(result)};
}

} // namespace

Defaults defaults(QSize imageSize)
{
    const double width = imageSize.width();
    return {.strokeWidth = std::max(width / 300, 3.0),
            .fontSize = std::max(width / 45, 24.0),
            .blurStrength = std::max(width / 100, 8.0)};
}

std::optional<QColor> namedColor(const QString& name)
{
    static constexpr std::pair<const char*, QRgb> palette[] = {
        {"Red", 0xFF3B30},    {"Blue", 0x007AFF},  {"Green", 0x28CD41}, {"Orange", 0xFF9500},
        {"Purple", 0xAF52DE}, {"Black", 0x000000}, {"White", 0xFFFFFF}};
    for (const auto& [known, rgb] : palette)
        if (name == known)
            return QColor(rgb);
    return std::nullopt;
}

QRectF box(const Mark& mark, QSize imageSize)
{
    const auto edge = [](double fraction, int side) {
        // Far enough out to bend nothing that can be drawn by hand. The rounding keeps 0.3 of 100 from reaching 31.
        return std::round(qBound(-16.0, fraction, 17.0) * side * 1024) / 1024;
    };
    return QRectF(QPointF(edge(mark.x, imageSize.width()), edge(mark.y, imageSize.height())),
                  QPointF(edge(mark.x + mark.width, imageSize.width()), edge(mark.y + mark.height, imageSize.height())))
        .normalized();
}

void draw(QPainter& painter, const Mark& mark, QSize imageSize)
{
    using enum Mark::Kind;
    const QRectF rect = box(mark, imageSize);
    const double imageWidth = imageSize.width();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, mark.kind != redact);
    switch (mark.kind) {
    case rectangle:
    case ellipse:
    case line:
    case arrow: {
        const double width = qBound(0.5, mark.strokeWidth.value_or(defaults(imageSize).strokeWidth), 100.0);
        painter.strokePath(outline(mark, rect, imageWidth),
                           QPen(colorOf(mark), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        break;
    }
    case text: drawText(painter, mark, rect, defaults(imageSize).fontSize); break;
    case redact: painter.fillRect(coveredPixels(mark, imageSize), Qt::black); break;
    case blur: break;
    case clickMarker:
        ClickMarkerRenderer::draw(painter, mark, rect, imageSize.height(),
                                  namedColor(mark.color.value_or(defaultColor)),
                                  namedColor(mark.fillColor.value_or(QString())));
        break;
    case stepNumber: drawStepNumber(painter, mark, rect); break;
    }
    painter.restore();
}

void drawAll(QPainter& painter, const QList<Mark>& marks, const QImage& screenshot, const QRect& shown, QSize imageSize)
{
    // Every patch is taken before anything is drawn, so that the painter may draw on the screenshot itself.
    QList<Patch> patches;
    for (const Mark& mark : marks)
        if (mark.kind == Mark::Kind::blur)
            patches.append(blurPatch(mark, marks, screenshot, shown, imageSize));
    auto patch = patches.cbegin();
    for (const Mark& mark : marks) {
        if (mark.kind == Mark::Kind::blur) {
            if (!patch->region.isEmpty())
                painter.drawImage(patch->region, patch->pixels);
            ++patch;
        } else if (mark.kind != Mark::Kind::redact) {
            painter.save();
            painter.scale(double(screenshot.width()) / imageSize.width(),
                          double(screenshot.height()) / imageSize.height());
            draw(painter, mark, imageSize);
            painter.restore();
        }
    }
    drawRedactions(painter, marks, screenshot.size());
}

qint64 workingBytes(const QList<Mark>& marks, QSize screenshotSize, const QRect& shown, QSize imageSize)
{
    const auto bytes = [](const QRect& rect) { return qint64(rect.width()) * rect.height() * 4; };
    qint64 patches = 0, largestSource = 0;
    for (const Mark& mark : marks) {
        const QRect region = mark.kind == Mark::Kind::blur ? coveredPixels(mark, screenshotSize) & shown : QRect();
        if (region.isEmpty())
            continue;
        patches += bytes(region);
        const QRect around = blurSource(region, blurRadius(mark, screenshotSize, imageSize), shown);
        largestSource = std::max(largestSource, bytes(around));
    }
    // The source of the patch being made is copied once more as it is blurred.
    return patches + 2 * largestSource;
}

QFont font(double size, QFont::Weight weight)
{
    QFont font = WorkspaceTheme::font(qRound(size), weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace lumagrid::MarkRenderer
