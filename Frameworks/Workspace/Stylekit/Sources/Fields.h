#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>

#include <functional>
#include <optional>

namespace lumagrid {

// Each field reports every edit of the user at once, and `setValue` never disturbs their typing.
// `name` is the accessible name.

/// One line of text.
class TextField : public QLineEdit {
public:
    TextField(const QString& name, std::function<void(QString)> onChange, const QString& placeholder = {});
    void setValue(const QString& value);
    /// Puts a symbol before the text. Once.
    void setSymbol(const QString& name);
    /// Outlines the field in red and tells assistive technology why, until it is given none.
    void setProblem(const std::optional<QString>& problem);
    bool hasProblem() const { return m_problem; }

private:
    bool m_problem = false;
};

/// Several lines of text; Tab moves on.
class TextArea : public QPlainTextEdit {
public:
    TextArea(const QString& name, std::function<void(QString)> onChange, const QString& placeholder = {});
    void setValue(const QString& value);

private:
    bool m_updating = false;
};

/// A number in the user's locale. Text that is none changes nothing, and gives way to the value when editing ends.
/// The arrow keys step it by one.
class NumberField : public TextField {
public:
    NumberField(const QString& name, std::function<void(double)> onChange, int maximumDecimals = 0);
    void setValue(double value);
    void setShowsTrailingZeros(bool shows) { m_showsTrailingZeros = shows; }

private:
    void keyPressEvent(QKeyEvent* event) override;
    void showValue();

    std::function<void(double)> m_onChange;
    int m_decimals;
    bool m_showsTrailingZeros = false;
    double m_value = 0;
};

/// A horizontal slider over `minimum` to `maximum` in steps of `step`.
class Slider : public QSlider {
public:
    Slider(const QString& name, double minimum, double maximum, double step, std::function<void(double)> onChange);
    void setValue(double value);

private:
    void wheelEvent(QWheelEvent* event) override;

    double m_step;
};

} // namespace lumagrid
