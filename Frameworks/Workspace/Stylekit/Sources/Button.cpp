/*
 * Draws and measures the application's push buttons from a `ButtonStyle`, and offers helpers that
 * build buttons and menus. `widthAround` is the one sum of padding, symbol, text and indicator,
 * used by the size hints and by painting, so the two agree on what fits. Menus open from the
 * ordinary click signal through `ui::popUpMenu`, which keeps them within the main window. A button
 * with a choice role gets its own accessible interface, which reads the chosen state from the
 * button.
 */
#include "Button.h"

#include "Layout.h"
#include "Symbols.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>

namespace lumagrid {

using namespace WorkspaceTheme;

static constexpr int symbolGap = 6;
static constexpr int indicatorSize = 10;
static constexpr int menuMargin = 13;

ButtonStyle WorkspaceButtonStyle(bool prominent, bool wide)
{
    ButtonStyle style{.wide = wide};
    if (prominent) {
        style.box = {.fill = ink, .radius = controlRadius};
        style.color = white;
    }
    return style;
}

ButtonStyle CompactBorderedButtonStyle(int height, int padding)
{
    return {.height = height, .padding = padding, .fontSize = 11, .symbolSize = 12};
}

ButtonStyle IconButtonStyle(int size, bool bordered)
{
    // The padding makes the button square: size 26 gives a symbol of 14 and a padding of 6, and 6
    // + 14 + 6 is 26 again. Where the halving rounds down, `sizeHint` makes up for it by never
    // being narrower than high.
    const int symbolSize = size >= 26 ? 14 : 12;
    // Without a border the box still needs its radius, which shapes the hover tint and the focus
    // ring.
    return {.box = bordered ? ButtonStyle().box : RoundedBox{.radius = controlRadius},
            .height = size,
            .padding = (size - symbolSize) / 2,
            .symbolSize = symbolSize};
}

ButtonStyle PlainButtonStyle(int fontSize, QColor color)
{
    return {.box = {.radius = controlRadius},
            .color = color,
            .height = fontSize + 12,
            .padding = 6,
            .fontSize = fontSize,
            .symbolSize = fontSize + 1};
}

ButtonStyle StopButtonStyle()
{
    return {.box = {.fill = QColor::fromRgbF(0.93F, 0.33F, 0.33F), .radius = controlRadius}, .color = white};
}

namespace {

/// A button that stands for one of several choices, which is selected as a tab or checked as a radio button.
class AccessibleChoice : public QAccessibleWidget {
public:
    // The button must have a role already. The factory in `setChoiceRole` checks this before it
    // makes one.
    explicit AccessibleChoice(Button* button) : QAccessibleWidget(button, *button->choiceRole()) {}

    QString text(QAccessible::Text kind) const override
    {
        // A name set on purpose wins. Otherwise the button's text is read with its escapes undone,
        // so "Cut && Paste" is spoken as "Cut & Paste".
        if (kind == QAccessible::Name && button()->accessibleName().isEmpty())
            return button()->text().replace("&&", "&");
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // The same chosen flag is reported as selected for a tab and as checked for any other
        // role, never as both.
        const bool isTab = role() == QAccessible::PageTab;
        state.selectable = isTab;
        state.selected = isTab && button()->isChosen();
        state.checkable = !isTab;
        state.checked = !isTab && button()->isChosen();
        return state;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& name) override
    {
        if (name != pressAction())
            return QAccessibleWidget::doAction(name);
        if (button()->isEnabled())
            button()->click();
    }

private:
    Button* button() const { return static_cast<Button*>(widget()); }
};

} // namespace

// The height of 0 makes the first `setButtonStyle` see a change. If the styles were equal, it
// would return before it set the font and the size policy.
Button::Button(const QString& text, std::function<void()> action, const ButtonStyle& style) : m_style{.height = 0}
{
    setText(text);
    setButtonStyle(style);
    // In a dialog, Qt would otherwise let Return press this button without its having the focus.
    setAutoDefault(false);
    // Makes Qt repaint when the pointer enters or leaves, which the hover tint depends on.
    setAttribute(Qt::WA_Hover);
    if (action)
        connect(this, &QPushButton::clicked, this, std::move(action));
}

Button* Button::setSymbol(const QString& name)
{
    if (std::exchange(m_symbol, name) != name) {
        updateGeometry();
        update();
    }
    return this;
}

void Button::setButtonStyle(const ButtonStyle& style)
{
    if (std::exchange(m_style, style) == style)
        return;
    setFont(WorkspaceTheme::font(style.fontSize, style.weight));
    // A wide button takes the room there is, and any other never grows past its size hint.
    setSizePolicy(style.wide ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);
    updateGeometry();
    update();
}

Button* Button::setMenu(std::function<void(QMenu&)> fill, bool indicator)
{
    m_indicator = indicator;
    // The menu is filled anew at each click, so it shows the state of that moment. Call this once
    // per button, as each call connects another menu.
    connect(this, &QPushButton::clicked, this, [this, fill = std::move(fill)] {
        ui::popUpMenu(
            this, mapToGlobal(QPoint(0, height() + 2)),
            [&](QMenu& menu) {
                menu.setMinimumWidth(width());
                fill(menu);
            },
            height() + 4);
    });
    return this;
}

int Button::widthAround(int textWidth) const
{
    // With a padding of 12, a symbol of 14 and a text of 50 this gives 24 + 14 + 6 + 50 = 94, and
    // an indicator adds 16. The gap after the symbol is left out when there is no text.
    const int symbol = m_symbol.isEmpty() ? 0 : m_style.symbolSize + (text().isEmpty() ? 0 : symbolGap);
    return 2 * m_style.padding + symbol + textWidth + (m_indicator ? indicatorSize + symbolGap : 0);
}

QSize Button::sizeHint() const
{
    return {std::max(m_style.height, widthAround(qCeil(QFontMetricsF(font()).horizontalAdvance(shownText())))),
            m_style.height};
}

QSize Button::minimumSizeHint() const
{
    // A collapsing button may shrink to a square, in which `paintEvent` draws the symbol alone.
    if (m_style.collapses)
        return {m_style.height, m_style.height};
    // A wide button may shrink until 24 pixels of text are left, and the text is then elided.
    return m_style.wide ? sizeHint().boundedTo({widthAround(24), m_style.height}) : sizeHint();
}

void Button::paintBackground(QPainter& painter) const
{
    painter.setOpacity(isEnabled() ? 1 : disabledOpacity);
    RoundedBox box = m_style.box;
    // A transparent box counts as light, whatever its colour. On a dark box the selection fill is
    // not used and the tint is white, since ink would hardly show.
    const bool dark = box.fill.alpha() > 0 && box.fill.lightness() < 200;
    if (isChecked() && !dark)
        box.fill = selection;
    box.paint(painter, backgroundRect());
    if (isEnabled() && (isDown() || underMouse())) {
        // Pressing doubles the tint: from 5 to 10 percent on a light box, from 12 to 24 on a dark
        // one.
        const double strength = (dark ? 0.12 : 0.05) * (isDown() ? 2 : 1);
        RoundedBox{.fill = withOpacity(dark ? white : ink, strength), .radius = box.radius}.paint(painter,
                                                                                                  backgroundRect());
    }
    paintFocusRing(painter, this, rect(), box.radius);
}

void Button::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBackground(painter);
    // Dimming white on a dimmed box would leave nothing to read.
    if (m_style.color == white)
        painter.setOpacity(1);
    if (m_style.collapses && width() < sizeHint().width()) {
        // A button that is not wide draws its symbol in a square at its right end.
        const QRect place = m_style.wide ? rect() : QRect(width() - height(), 0, height(), height());
        return paintSymbol(painter, place, m_symbol, m_style.symbolSize, m_style.color);
    }

    const QFontMetricsF metrics(font());
    // The extra pixel keeps rounding from eliding a text that has exactly the width of the size
    // hint.
    const QString title = metrics.elidedText(shownText(), Qt::ElideRight, width() - widthAround(0) + 1);
    const int textWidth = qCeil(metrics.horizontalAdvance(title));
    // Centres symbol, text and indicator as one block. At the hinted width nothing is spare and x
    // is just the padding; with 40 pixels to spare it is 20 more.
    int x = m_style.padding + (m_style.leading ? 0 : (width() - widthAround(textWidth)) / 2);
    if (!m_symbol.isEmpty()) {
        paintSymbol(painter, QRect(x, 0, m_style.symbolSize, height()), m_symbol, m_style.symbolSize, m_style.color);
        x += m_style.symbolSize + symbolGap;
    }
    painter.setPen(m_style.color);
    painter.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::TextSingleLine, title);
    if (m_indicator)
        paintSymbol(painter, QRect(width() - m_style.padding - indicatorSize, 1, indicatorSize, height()),
                    "chevron.down", indicatorSize, m_style.color);
}

void Button::keyPressEvent(QKeyEvent* event)
{
    // Return presses the button only while its focus is shown, and otherwise is left to Qt's
    // handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && showsFocus(this))
        click();
    else
        QPushButton::keyPressEvent(event);
}

Button* ui::button(const QString& text, std::function<void()> action, const ButtonStyle& style)
{
    return new Button(text, std::move(action), style);
}

Button* ui::button(std::function<void()> action, const ButtonStyle& style)
{
    return new Button({}, std::move(action), style);
}

Button* ui::iconButton(const QString& symbol, const QString& help, std::function<void()> action,
                       const ButtonStyle& style)
{
    return withHelp(button(std::move(action), style)->setSymbol(symbol), help);
}

Button* ui::menuButton(const QString& text, std::function<void(QMenu&)> fill, const ButtonStyle& style)
{
    // The empty action connects nothing, so a click does no more than open the menu.
    return button(text, nullptr, style)->setMenu(std::move(fill));
}

QAction* ui::addItem(QMenu& menu, QString text, std::function<void()> action, bool enabled)
{
    // A lone "&" would mark a shortcut letter, and Qt puts what follows a tab into the shortcut
    // column. "R&D" therefore goes in as "R&&D".
    QAction* item = menu.addAction(text.replace('&', "&&").replace('\t', ' '));
    item->setEnabled(enabled);
    QObject::connect(item, &QAction::triggered, item, std::move(action));
    return item;
}

void ui::popUpMenu(QWidget* parent, QPoint at, const std::function<void(QMenu&)>& fill, int above)
{
    auto* menu = new QMenu(parent);
    // `popup` returns at once, so the menu must outlive this function and delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFont(WorkspaceTheme::font());
    // Filled before it is measured, as the size hint depends on the items.
    fill(*menu);
    // A menu that opens near the main window's right or bottom edge would hang out of it, also from a sheet over it.
    const QWidget* host = parent->window();
    // Climbs from a sheet to the window that has no parent.
    while (host->parentWidget())
        host = host->parentWidget()->window();
    const QRect window = host->geometry();
    const QSize size = menu->sizeHint();
    const int rightmost = window.right() - menuMargin - size.width();
    const int lowest = window.bottom() - menuMargin - size.height();
    // In a window from 0 to 800, a menu 200 high may start at 587 at the lowest. Asked for at 700
    // with `above` 34, it opens upwards at 466. A menu 700 high would have to start at -34, so it
    // goes to 87 and covers the button.
    const int upwards = at.y() - above - size.height();
    if (window.contains(at) && rightmost > window.left())
        at.setX(std::min(at.x(), rightmost));
    // Where it fits neither below nor above, it covers what it opens from rather than leave the window.
    if (window.contains(at) && at.y() > lowest)
        at.setY(upwards >= window.top() ? upwards : std::max(lowest, window.top()));
    menu->popup(at);
}

void Button::setChoiceRole(QAccessible::Role role)
{
    // The static makes the factory go in once, however many buttons get a role.
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            auto* button = dynamic_cast<Button*>(object);
            return button && button->choiceRole() ? new AccessibleChoice(button) : nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
    m_choiceRole = role;
    // An interface made before the role was known would be kept, so it is dropped after the role
    // is stored, and the next query makes an `AccessibleChoice`.
    forgetAccessibleInterface(this);
}

void forgetAccessibleInterface(QObject* object)
{
    // Qt makes an interface, and keeps it, as soon as it tells of the object, which setting its text already does.
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(object)));
}

void Button::setChosen(bool chosen)
{
    // The exchange comes first so that the flag is stored even when nobody listens. The event only
    // says which state changed; its value is read from `AccessibleChoice::state`.
    if (std::exchange(m_chosen, chosen) == chosen || !QAccessible::isActive())
        return;
    QAccessible::State changed;
    if (m_choiceRole == QAccessible::PageTab)
        changed.selected = true;
    else
        changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace lumagrid
