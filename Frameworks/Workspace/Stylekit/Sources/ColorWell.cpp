/*
 * Paints a colour with its digits and, when pressed, builds a pop-up of swatches, a hex field and
 * an opacity slider. Each of these passes a colour to `m_onChange`, and the owner's `setValue`
 * then brings the well and the pop-up up to date through `m_showInPopUp`. That refresh doesn't
 * loop, since the fields report only what the user does.
 */
#include "ColorWell.h"

#include "Card.h"
#include "Fields.h"
#include "Label.h"

#include <QPainter>
#include <QRegularExpression>
#include <QScreen>

namespace lumagrid {

using namespace WorkspaceTheme;

// The pop-up has two rows of six, so this table can hold at most twelve entries; `openPopUp` finds
// the row as index / 6.
static constexpr std::pair<const char*, QRgb> swatches[] = {
    {"Red", 0xFF3B30},   {"Coral", 0xE76F5C}, {"Orange", 0xFF9500}, {"Yellow", 0xFFCC00},
    {"Green", 0x34C759}, {"Teal", 0x30B0C7},  {"Blue", 0x007AFF},   {"Purple", 0xAF52DE},
    {"Pink", 0xFF2D80},  {"Grey", 0x8E8E93},  {"Black", 0x000000},  {"White", 0xFFFFFF},
};

static QString digits(QColor color)
{
    return color.name().toUpper();
}

ColorWell::ColorWell(const QString& name, std::function<void(QColor)> onChange)
    : Button({}, [this] { openPopUp(); }, {.wide = true}), m_onChange(std::move(onChange))
{
    setAccessibleName(name);
}

void ColorWell::setValue(QColor color)
{
    // An unchanged colour ends here, which spares the repaint and the refresh of the fields.
    if (std::exchange(m_color, color) == color)
        return;
    setAccessibleDescription(digits(color));
    update();
    if (m_showInPopUp)
        m_showInPopUp();
}

void ColorWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBackground(painter);
    RoundedBox{m_color, withOpacity(ink, 0.2), 3}.paint(painter, QRect(6, 6, 28, height() - 12));
    paintText(painter, rect().adjusted(42, 0, -6, 0), digits(m_color));
}

void ColorWell::openPopUp()
{
    const auto chooseHue = [this](QColor color) {
        // A colour chosen while none shows is meant to be seen.
        color.setAlpha(m_color.alpha() > 0 ? m_color.alpha() : 255);
        m_onChange(color);
    };
    std::vector<ui::Item> rows[2];
    for (size_t index = 0; const auto& [title, rgb] : swatches) {
        const ButtonStyle style{.box = {QColor(rgb), withOpacity(ink, 0.2), controlRadius}, .padding = 0};
        auto* swatch = ui::button([=] { chooseHue(QColor(rgb)); }, style);
        rows[index++ / 6].emplace_back(ui::withHelp(swatch, tr(title)));
    }
    auto* hex = new TextField(tr("Hex color"), [=](const QString& typed) {
        // Half-typed digits don't match and are passed over, so the colour changes only at six
        // digits, with or without `#` and spaces around them.
        static const QRegularExpression sixDigits("^\\s*#?([0-9A-Fa-f]{6})\\s*$");
        if (const auto match = sixDigits.match(typed); match.hasMatch())
            chooseHue(QColor('#' + match.captured(1)));
    });
    // `rgb()` goes through a `QColor` that ignores its alpha, so the slider's value is applied to
    // an opaque colour.
    auto* opacity = new Slider(tr("Opacity"), 0, 1, 0.05,
                               [this](double alpha) { m_onChange(withOpacity(QColor(m_color.rgb()), alpha)); });

    // Closing only hides the pop-up, so the last one lives until here. Its fields go with it, and
    // `m_showInPopUp`, which points to them, must be replaced below before it is called again.
    delete m_popUp;
    m_popUp = ui::column({ui::row(rows[0], {.spacing = 6}), ui::row(rows[1], {.spacing = 6}), ui::gap(4),
                          ui::field(tr("Hex color"), hex), ui::gap(4), ui::field(tr("Opacity"), opacity)},
                         {.spacing = 6, .padding = 12, .box = {white, border.darker(110)}});
    // As a window of its own the pop-up can reach beyond the well, yet it is still deleted with
    // it. Windows don't inherit their parent's font, hence the next line.
    m_popUp->setParent(this, Qt::Popup);
    m_popUp->setFont(WorkspaceTheme::font());
    // Without this, the press on the well that closes the pop-up would be replayed to the well and
    // could open it again.
    m_popUp->setAttribute(Qt::WA_NoMouseReplay);
    connect(hex, &QLineEdit::returnPressed, m_popUp, &QWidget::close);
    m_showInPopUp = [=, this] {
        hex->setValue(digits(m_color));
        opacity->setValue(m_color.alphaF());
    };
    m_showInPopUp();

    QRect frame(mapToGlobal(QPoint(0, height() + 2)), m_popUp->sizeHint());
    const QRect room = screen()->availableGeometry();
    // `bottom()` is the last row inside the frame, so -3 leaves rows -2 and -1 free: the same gap
    // of 2 as below the button.
    if (frame.bottom() > room.bottom())
        frame.moveBottom(mapToGlobal(QPoint(0, -3)).y());
    frame.moveRight(std::min(frame.right(), room.right()));
    m_popUp->setGeometry(frame);
    m_popUp->show();
    hex->setFocus();
    hex->selectAll();
}

} // namespace lumagrid
