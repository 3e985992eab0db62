/*
 * Editors that report the user's input through `onChange` and take the current value through
 * `setValue`. Since owners may answer each report with `setValue`, the classes keep that answer
 * from being reported again and from disturbing the caret or a half-typed number.
 */
#include "Fields.h"

#include "Layout.h"
#include "Symbols.h"

#include <QKeyEvent>
#include <QScopedValueRollback>

#include <cmath>

namespace lumagrid {

TextField::TextField(const QString& name, std::function<void(QString)> onChange, const QString& placeholder)
{
    setAccessibleName(name);
    setPlaceholderText(placeholder);
    setTextMargins(5, 0, 5, 0);
    // `textEdited` comes from the user's edits and not from `setText`, so `setValue` isn't
    // reported. `NumberField` passes no function, as it reads the text itself.
    if (onChange)
        connect(this, &QLineEdit::textEdited, this, std::move(onChange));
}

void TextField::setValue(const QString& value)
{
    // `setText` would drop the selection and the undo history, so text that comes back unchanged
    // is left alone.
    if (value == text())
        return;
    const int caret = hasFocus() ? cursorPosition() : 0;
    setText(value);
    setCursorPosition(std::min(caret, int(value.size())));
}

void TextField::setSymbol(const QString& name)
{
    ui::row(this, {new Symbol(name, 12, WorkspaceTheme::muted), ui::spacer()}, {.padding = {9, 0}});
    // The symbol starts at 9 and is 12 wide, so it ends at 21 and the text begins just after it.
    setTextMargins(23, 0, 5, 0);
}

void TextField::setProblem(const std::optional<QString>& problem)
{
    setAccessibleDescription(problem.value_or(QString()));
    if (std::exchange(m_problem, problem.has_value()) != m_problem)
        update();
}

TextArea::TextArea(const QString& name, std::function<void(QString)> onChange, const QString& placeholder)
{
    setAccessibleName(name);
    setPlaceholderText(placeholder);
    setTabChangesFocus(true);
    viewport()->setAutoFillBackground(false);
    connect(this, &QPlainTextEdit::textChanged, this, [this, onChange = std::move(onChange)] {
        if (!m_updating)
            onChange(toPlainText());
    });
}

void TextArea::setValue(const QString& value)
{
    if (value == toPlainText())
        return;
    // `setPlainText` emits `textChanged` as typing does; the flag silences the report and is reset
    // on every way out.
    const QScopedValueRollback updating(m_updating, true);
    const int caret = hasFocus() ? textCursor().position() : 0;
    setPlainText(value);
    QTextCursor cursor = textCursor();
    // The count includes the paragraph end that even an empty document has, so the last valid
    // position is one less.
    cursor.setPosition(std::min(caret, document()->characterCount() - 1));
    setTextCursor(cursor);
}

NumberField::NumberField(const QString& name, std::function<void(double)> onChange, int maximumDecimals)
    : TextField(name, nullptr, "0"), m_onChange(std::move(onChange)), m_decimals(maximumDecimals)
{
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        bool valid = false;
        double number = locale().toDouble(typed, &valid);
        // The second try reads the C notation, whatever the locale. Text that fails both is not
        // reported and stays until editing ends, when `showValue` puts back the last value.
        if (!valid)
            number = typed.toDouble(&valid);
        // Whole numbers are stored in 64 bits.
        if (valid && std::abs(number) < 1e15)
            m_onChange(m_decimals > 0 ? number : std::round(number));
    });
    connect(this, &QLineEdit::editingFinished, this, [this] { showValue(); });
    showValue();
}

void NumberField::setValue(double value)
{
    m_value = value;
    // While the user types, the text stays as it is: "1.0" on the way to "1.05" would otherwise
    // turn into "1".
    if (!hasFocus() || !isModified())
        showValue();
}

void NumberField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down)
        return TextField::keyPressEvent(event);
    // Marks the text as no longer being typed, so that the `setValue` that follows may replace it
    // although the field has the focus. The step starts from `m_value`, not from the text.
    setModified(false);
    m_onChange(m_value + (event->key() == Qt::Key_Up ? 1 : -1));
}

void NumberField::showValue()
{
    QLocale numbers = locale();
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    const double scale = std::pow(10, m_decimals);
    // With two decimals 2.346 becomes 235 / 100 = 2.35. Adding 0.0 turns the negative zero that
    // -0.001 rounds to into a plain 0.
    TextField::setValue(numbers.toString(std::round(m_value * scale) / scale + 0.0, 'f',
                                         m_showsTrailingZeros ? m_decimals : QLocale::FloatingPointShortest));
    // Needed even after `setText`, since `TextField::setValue` returns early when the text is
    // already right.
    setModified(false);
}

Slider::Slider(const QString& name, double minimum, double maximum, double step, std::function<void(double)> onChange)
    : QSlider(Qt::Horizontal), m_step(step)
{
    setAccessibleName(name);
    // The slider counts whole steps: 0 to 1 by 0.05 gives the range 0 to 20, and position 7 is
    // reported as 0.35. `step` must not be 0.
    setRange(qRound(minimum / step), qRound(maximum / step));
    setMinimumHeight(18);
    connect(this, &QSlider::valueChanged, this,
            [step, onChange = std::move(onChange)](int steps) { onChange(steps * step); });
}

void Slider::setValue(double value)
{
    const QSignalBlocker quiet(this);
    // Bounds the number of steps before rounding, so a value far out of range can't overflow the
    // `int`.
    QSlider::setValue(qRound(qBound<double>(minimum(), value / m_step, maximum())));
}

// An ignored event goes on to the parent widget, so a scroll area around the slider can still
// scroll.
void Slider::wheelEvent(QWheelEvent* event)
{
    // Scrolling a form must not change what passes under the pointer.
    event->ignore();
}

} // namespace lumagrid
