#pragma once

#include "WorkspaceTheme.h"

#include <QScrollArea>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <map>

namespace lumagrid {

/// A widget with a box behind its children.
class Surface : public QWidget {
public:
    explicit Surface(RoundedBox box = {}) : m_box(box) {}
    void setBox(const RoundedBox& box);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    RoundedBox m_box;
};

/// Shows one of several pages, each built when it is first shown and kept from then on.
class Pages : public QWidget {
public:
    explicit Pages(std::function<QWidget*(int key)> build);
    /// `key` is a number or a case of an enumeration.
    void showPage(auto key) { showKey(int(key)); }

private:
    void showKey(int key);

    std::function<QWidget*(int)> m_build;
    std::map<int, QWidget*> m_pages;
    QWidget* m_shown = nullptr;
};

namespace ui {

/// One entry of a row or column.
struct Item {
    Item(QWidget* widget = nullptr, int stretch = 0, Qt::Alignment alignment = {})
        : widget(widget), stretch(stretch), alignment(alignment)
    {}

    QWidget* widget;
    int stretch;
    Qt::Alignment alignment;
    int gap = 0;
};

/// Empty space that takes what is left.
Item spacer();
/// Empty space on top of the usual spacing.
Item gap(int size);
/// A widget that takes what is left; several share it equally.
Item fill(QWidget* widget);

/// `10` for all sides, `{14, 8}` for the sides and for top and bottom, or left, top, right and bottom.
struct Padding : QMargins {
    Padding(int all = 0) : QMargins(all, all, all, all) {}
    Padding(int horizontal, int vertical) : QMargins(horizontal, vertical, horizontal, vertical) {}
    Padding(int left, int top, int right, int bottom) : QMargins(left, top, right, bottom) {}
};

struct Stacking {
    int spacing = 8;
    Padding padding{0};
    /// Across the stack, for items without an alignment of their own. By default they fill it.
    Qt::Alignment alignment;
    /// Behind the items, when the stack is a widget of its own.
    RoundedBox box;
};

/// Lays the items out in `host`.
void row(QWidget* host, const std::vector<Item>& items, const Stacking& stacking = {});
void column(QWidget* host, const std::vector<Item>& items, const Stacking& stacking = {});
/// A new widget that holds the items.
Surface* row(const std::vector<Item>& items, const Stacking& stacking = {});
Surface* column(const std::vector<Item>& items, const Stacking& stacking = {});

/// A hairline that runs in that direction.
QWidget* divider(Qt::Orientation direction = Qt::Horizontal);
/// Scrolls `content` vertically, as wide as the area.
QScrollArea* scroll(QWidget* content);
/// Centres `content` and lets it grow to `maximumWidth`.
QWidget* centered(QWidget* content, int maximumWidth);

/// Fixes a widget's width, height or both; 0 leaves one free.
template <class Widget> Widget* sized(Widget* widget, int width, int height = 0)
{
    if (width > 0)
        widget->setFixedWidth(width);
    if (height > 0)
        widget->setFixedHeight(height);
    return widget;
}

/// Gives a widget its hover help, which is also its accessible name unless it has one.
template <class Widget> Widget* withHelp(Widget* widget, const QString& help)
{
    widget->setToolTip(help);
    if (widget->accessibleName().isEmpty() && widget->property("text").toString().isEmpty())
        widget->setAccessibleName(help);
    return widget;
}

} // namespace ui
} // namespace lumagrid
