#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>

class QPainter;
class QWidget;

namespace lumagrid {

namespace WorkspaceTheme {

inline constexpr QColor accent{0xD9, 0x50, 0x3A};
inline constexpr QColor border{0xDD, 0xE1, 0xE6};
inline constexpr QColor canvas{0xF1, 0xF3, 0xF5};
inline constexpr QColor ink{0x1F, 0x27, 0x33};
inline constexpr QColor muted{0x66, 0x70, 0x7E};
inline constexpr QColor selection{0xE7, 0xEA, 0xEE};
/// Outlines what is chosen. Unlike the accent, it never reads as a fault, nor vanishes against a red annotation.
inline constexpr QColor highlight{0x0A, 0x7A, 0xFF};
inline constexpr QColor sidebar{0xF7, 0xF8, 0xFA};
inline constexpr QColor white{0xFF, 0xFF, 0xFF};
inline constexpr QColor clear{0, 0, 0, 0};
inline constexpr QColor success{0x21, 0x8C, 0x4A};
inline constexpr QColor warning{0xC7, 0x78, 0x0D};
inline constexpr QColor danger{0xCC, 0x33, 0x2E};

inline constexpr double disabledOpacity = 0.4;
inline constexpr int controlHeight = 28;
inline constexpr double controlRadius = 5;

/// Inter, `size` logical pixels high.
QFont font(int size = 12, QFont::Weight weight = QFont::Normal);
QFont monospacedFont(int size);
QColor withOpacity(QColor color, double opacity);

/// Gives the application its style, light palette, font and wording. Once, before any widget is made.
void install();

} // namespace WorkspaceTheme

/// A rounded box; what is left clear is not drawn.
struct RoundedBox {
    QColor fill = WorkspaceTheme::clear;
    QColor border = WorkspaceTheme::clear;
    double radius = 0;
    double borderWidth = 1;

    /// The border lies inside `rect`.
    void paint(QPainter& painter, const QRectF& rect) const;
    bool operator==(const RoundedBox&) const = default;
};

/// Whether `widget` has the focus and the user is moving it with the keyboard.
bool showsFocus(const QWidget* widget);
/// Draws the focus ring just inside `rect`, if `showsFocus(widget)`.
void paintFocusRing(QPainter& painter, const QWidget* widget, const QRectF& rect,
                    double radius = WorkspaceTheme::controlRadius);

} // namespace lumagrid
