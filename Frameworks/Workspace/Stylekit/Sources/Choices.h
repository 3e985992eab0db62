#pragma once

#include "Button.h"
#include "Layout.h"
#include "Localization.h"

#include <Storage/RawValues.h>

#include <QCheckBox>

namespace lumagrid {

// Every control reports only what the user does, and shows only what `setValue` gives it.

/// A box that is ticked or not. With `showsLabel` off, the title is only its accessible name.
class WorkspaceCheckbox : public QCheckBox {
public:
    WorkspaceCheckbox(const QString& title, std::function<void(bool)> onChange, bool showsLabel = true);
    void setValue(bool on) { setChecked(on); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    /// The box alone, for painted tiles and rows.
    static void paintBox(QPainter& painter, const QRectF& box, bool on);

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& point) const override { return rect().contains(point); }
    void nextCheckState() override { m_onChange(!isChecked()); }

    bool m_showsLabel;

private:
    std::function<void(bool)> m_onChange;
};

/// An on-off switch, at the right of its title if that is shown.
class WorkspaceSwitch : public WorkspaceCheckbox {
public:
    WorkspaceSwitch(const QString& title, std::function<void(bool)> onChange, bool showsLabel = true);
    QSize sizeHint() const override;

private:
    void paintEvent(QPaintEvent*) override;
};

/// A row of equal segments of which one is chosen. The options are shown localized.
class WorkspaceSegments : public Surface {
public:
    WorkspaceSegments(const QStringList& options, const std::function<void(QString)>& onChange);
    void setValue(const QString& option);

private:
    std::vector<std::pair<QString, Button*>> m_segments;
};

/// A menu of values that shows the chosen one. `name` is its accessible name.
template <class T> class WorkspaceChoice : public Button {
public:
    WorkspaceChoice(const QString& name, QList<T> values, std::function<QString(const T&)> title,
                    std::function<void(T)> onChange)
        : Button({}, nullptr, {.padding = 9, .weight = QFont::Normal, .wide = true, .leading = true}),
          m_values(std::move(values)), m_title(std::move(title))
    {
        setAccessibleName(name);
        setMenu([this, onChange = std::move(onChange)](QMenu& menu) {
            for (const T& value : std::as_const(m_values)) {
                QAction* item = ui::addItem(menu, localized(m_title(value)), [=] { onChange(value); });
                item->setCheckable(true);
                item->setChecked(value == m_value);
                if (item->isChecked())
                    menu.setActiveAction(item);
            }
        });
    }

    /// All cases of an enumeration, by their `title` if they have one, else by their raw values.
    WorkspaceChoice(const QString& name, std::function<void(T)> onChange)
        requires HasRawValues<T>
        : WorkspaceChoice(name, allCases<T>(), titleOfCase, std::move(onChange))
    {}

    void setValues(QList<T> values) { m_values = std::move(values); }
    void setValue(const T& value)
    {
        if (std::exchange(m_value, value) == value)
            return;
        const QString shown = localized(m_title(value));
        setText(shown);
        setAccessibleDescription(shown);
    }

private:
    static QString titleOfCase(const T& value)
    {
        if constexpr (requires { title(value); })
            return title(value);
        else
            return rawValue(value);
    }

    QList<T> m_values;
    std::function<QString(const T&)> m_title;
    std::optional<T> m_value;
};

} // namespace lumagrid
