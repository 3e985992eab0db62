/*
 * Changes parts of Qt's Fusion style and leaves the rest to it. Drawing and measuring belong
 * together: the drawing methods ask `subControlRect` where handles and arrows lie, so a change to
 * one side usually needs a look at the other.
 */
#pragma once

#include <QProxyStyle>

namespace lumagrid {

/// Draws the widgets that Qt supplies (fields, menus, scroll bars, sliders, dialogs) in our look.
class WorkspaceStyle : public QProxyStyle {
public:
    WorkspaceStyle() : QProxyStyle("Fusion") {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
    // Qt also uses these rectangles to find out which part was pressed, so what is drawn has to
    // match them.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override;
};

} // namespace lumagrid
