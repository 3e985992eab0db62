/*
 * Makes two adjoining buttons look like one control: the first runs the action, the second opens
 * the menu. Each paints its own part of a shared rounded box.
 */
#include "SplitButton.h"

#include "Layout.h"

#include <QPainter>

namespace lumagrid {

using namespace WorkspaceTheme;

namespace {

/// One end of the whole control's rounded box.
class Half : public Button {
public:
    using Button::Button;

private:
    // This is the parent's rectangle in the button's own coordinates. For a half at x 100 in a
    // control 130 wide it starts at -100, so only the right-hand corners fall within it.
    QRect backgroundRect() const override { return parentWidget()->rect().translated(-pos()); }

    void paintEvent(QPaintEvent* event) override
    {
        Button::paintEvent(event);
        // Only the second half has an x above 0, so the seam is drawn once.
        if (x() > 0 && !showsFocus(this))
            QPainter(this).fillRect(0, 0, 1, height(), withOpacity(white, 0.3));
    }
};

} // namespace

SplitButton::SplitButton(const QString& text, const QString& symbol, std::function<void()> action,
                         const QString& menuHelp, std::function<void(QMenu&)> fill, QColor color, int height)
{
    ButtonStyle style{.box = {.fill = color, .radius = 6},
                      .color = white,
                      .height = height,
                      .fontSize = 13,
                      .weight = QFont::DemiBold};
    m_primary = (new Half(text, std::move(action), style))->setSymbol(symbol);
    style.padding = 0;
    style.symbolSize = 11;
    auto* more = (new Half({}, nullptr, style))->setSymbol("chevron.down")->setMenu(std::move(fill), false);
    ui::row(this, {m_primary, ui::withHelp(more, menuHelp)}, {.spacing = 0});
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

} // namespace lumagrid
