#pragma once

#include <Pixelkern/ClicktrailSettings.h>

#include <QColor>
#include <QImage>

class QPainter;

/// Draws what a click leaves on a step: a marker around it and a cursor on it. Any thread, any scale.
namespace lumagrid::ClickMarkerRenderer {

/// The share of its alpha that a marker's fill keeps.
inline constexpr double fillOpacity = 0.45;

/// Reads "#RRGGBB" or "#RRGGBBAA".
std::optional<QColor> color(const std::optional<QString>& hex);
/// "#RRGGBBAA".
QString hex(const QColor& color);

void draw(QPainter& painter, const Mark& mark, const QRectF& rect, double imageHeight,
          std::optional<QColor> namedColor = {}, std::optional<QColor> namedFill = {});
/// With its tip or centre at `point`.
void drawCursor(QPainter& painter, ClicktrailSettings::CursorStyle style, QPointF point, double height, double opacity);

/// A sample of what the settings draw, `size` points large with `scale` pixels to the point.
QImage preview(const ClicktrailSettings& settings, QSize size, double scale = 1);

} // namespace lumagrid::ClickMarkerRenderer
