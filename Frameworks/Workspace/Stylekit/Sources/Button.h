#pragma once

#include "WorkspaceTheme.h"

#include <QAccessible>
#include <QMenu>
#include <QPushButton>

#include <functional>

namespace lumagrid {

/// How a `Button` looks. Take one of the styles below, and change a field if need be.
struct ButtonStyle {
    RoundedBox box{WorkspaceTheme::white, WorkspaceTheme::border, WorkspaceTheme::controlRadius};
    QColor color = WorkspaceTheme::ink;
    int height = WorkspaceTheme::controlHeight;
    int padding = 12;
    int fontSize = 12;
    QFont::Weight weight = QFont::Medium;
    int symbolSize = 13;
    /// Takes the whole width on offer.
    bool wide = false;
    /// The content starts at the left instead of the centre.
    bool leading = false;
    /// May shrink to its symbol, and then leaves out the text rather than shorten it.
    bool collapses = false;

    bool operator==(const ButtonStyle&) const = default;
};

/// The ordinary button; `prominent` marks a screen's chief action.
ButtonStyle WorkspaceButtonStyle(bool prominent = false, bool wide = false);
ButtonStyle CompactBorderedButtonStyle(int height = 24, int padding = 8);
/// A square that shows only a symbol.
ButtonStyle IconButtonStyle(int size = 24, bool bordered = false);
/// Just its text and symbol, until the pointer is over it.
ButtonStyle PlainButtonStyle(int fontSize = 12, QColor color = WorkspaceTheme::ink);
ButtonStyle StopButtonStyle();

/// A text, a symbol or both that can be pressed, with Space or Return too. Checked, it looks selected.
class Button : public QPushButton {
public:
    Button(const QString& text, std::function<void()> action, const ButtonStyle& style = {});

    /// Shows `text` as it is: an ampersand marks no shortcut.
    void setText(QString text) { QPushButton::setText(text.replace('&', "&&")); }
    Button* setSymbol(const QString& name);
    void setButtonStyle(const ButtonStyle& style);
    /// Pressing the button opens a menu that `fill` makes anew each time.
    Button* setMenu(std::function<void(QMenu&)> fill, bool indicator = true);
    /// For one of several choices: screen readers read it as `role`, such as a page tab or a radio button, and as
    /// chosen while `setChosen` says so, instead of as a check box or a plain button.
    void setChoiceRole(QAccessible::Role role);
    void setChosen(bool chosen);
    std::optional<QAccessible::Role> choiceRole() const { return m_choiceRole; }
    bool isChosen() const { return m_chosen; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& point) const override { return rect().contains(point); }
    /// The state decides what is checked, not the click.
    void nextCheckState() override {}
    /// Draws the box with its hover, press and focus, and leaves the painter dimmed if the button is disabled.
    void paintBackground(QPainter& painter) const;
    /// Where the box lies, which for a part of a larger control reaches beyond the button.
    virtual QRect backgroundRect() const { return rect(); }

private:
    QString shownText() const { return text().replace("&&", "&"); }
    int widthAround(int textWidth) const;

    ButtonStyle m_style;
    QString m_symbol;
    bool m_indicator = false;
    std::optional<QAccessible::Role> m_choiceRole;
    bool m_chosen = false;
};

/// Makes screen readers ask for the object's role and state anew, after a change that Qt does not tell them about.
void forgetAccessibleInterface(QObject* object);

namespace ui {

Button* button(const QString& text, std::function<void()> action, const ButtonStyle& style = {});
/// A button whose text is set when the view renders.
Button* button(std::function<void()> action, const ButtonStyle& style = {});
/// `help` is its hover help and accessible name.
Button* iconButton(const QString& symbol, const QString& help, std::function<void()> action,
                   const ButtonStyle& style = IconButtonStyle());
Button* menuButton(const QString& text, std::function<void(QMenu&)> fill, const ButtonStyle& style = {});

/// Adds an item whose text is shown as it is.
QAction* addItem(QMenu& menu, QString text, std::function<void()> action, bool enabled = true);
/// Opens a menu at a point of the screen without waiting for it to close. One with no room below opens upwards, ending
/// `above` points over that point, as over the button that it drops from.
void popUpMenu(QWidget* parent, QPoint at, const std::function<void(QMenu&)>& fill, int above = 0);

} // namespace ui
} // namespace lumagrid
