/*
 * Turns lists of items into Qt box layouts, either in a host the caller supplies or in a new
 * Surface that paints a box behind its children. The row and column functions all end in one
 * stacking routine, which decides for each item whether it is a widget, a stretch or a gap. Pages
 * keeps its pages in such a column with one visible at a time, and the remaining helpers are small
 * compositions of the same pieces or wrap content for scrolling.
 */
#include "Layout.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPainter>

namespace lumagrid {

void Surface::setBox(const RoundedBox& box)
{
    if (std::exchange(m_box, box) != box)
        update();
}

void Surface::paintEvent(QPaintEvent*)
{
    if (m_box == RoundedBox())
        return;
    QPainter painter(this);
    m_box.paint(painter, rect());
}

Pages::Pages(std::function<QWidget*(int)> build) : m_build(std::move(build))
{
    ui::column(this, {}, {.spacing = 0});
}

void Pages::showKey(int key)
{
    // The reference points into the map, where a new key starts as null, so the assignment below
    // also records the page.
    QWidget*& page = m_pages[key];
    if (page && page == m_shown)
        return;
    if (m_shown)
        m_shown->hide();
    if (!page) {
        // The builder must return a widget, since it is used unchecked. Adding it to the layout
        // makes this widget its parent and owner.
        page = m_build(key);
        layout()->addWidget(page);
    }
    m_shown = page;
    page->show();
}

namespace ui {

static void stack(QWidget* host, QBoxLayout::Direction direction, const std::vector<Item>& items,
                  const Stacking& stacking)
{
    auto* layout = new QBoxLayout(direction, host);
    layout->setSpacing(stacking.spacing);
    layout->setContentsMargins(stacking.padding);
    for (const Item& item : items) {
        // A null widget without stretch becomes a gap, 0 by default, so a caller may pass an
        // optional widget that is absent.
        if (item.widget)
            layout->addWidget(item.widget, item.stretch, item.alignment ? item.alignment : stacking.alignment);
        else if (item.stretch > 0)
            layout->addStretch(item.stretch);
        else
            layout->addSpacing(item.gap);
    }
}

Item spacer()
{
    return {nullptr, 1};
}

Item gap(int size)
{
    Item item;
    item.gap = size;
    return item;
}

Item fill(QWidget* widget)
{
    return {widget, 1};
}

void row(QWidget* host, const std::vector<Item>& items, const Stacking& stacking)
{
    stack(host, QBoxLayout::LeftToRight, items, stacking);
}

void column(QWidget* host, const std::vector<Item>& items, const Stacking& stacking)
{
    stack(host, QBoxLayout::TopToBottom, items, stacking);
}

Surface* row(const std::vector<Item>& items, const Stacking& stacking)
{
    auto* host = new Surface(stacking.box);
    row(host, items, stacking);
    return host;
}

Surface* column(const std::vector<Item>& items, const Stacking& stacking)
{
    auto* host = new Surface(stacking.box);
    column(host, items, stacking);
    return host;
}

QWidget* divider(Qt::Orientation direction)
{
    // The comparisons serve as sizes: a vertical line gets width 1 and height 0, which `sized`
    // leaves free, and a horizontal one the reverse.
    return sized(new Surface({WorkspaceTheme::border}), direction == Qt::Vertical, direction == Qt::Horizontal);
}

QScrollArea* scroll(QWidget* content)
{
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setWidget(content);
    // `setWidget` turns this on for the content, so it can only be switched off afterwards.
    content->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    // The keyboard may enter from outside, as from the button below a form, which Qt scrolls to only from within. A
    // click is left alone: scrolling under a pressed button would lose its release.
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
        const QWidget* content = area->widget();
        if (now && content && content->isAncestorOf(now) && QApplication::mouseButtons() == Qt::NoButton)
            area->ensureWidgetVisible(now, 0, 24);
    });
    return area;
}

QWidget* centered(QWidget* content, int maximumWidth)
{
    content->setMaximumWidth(maximumWidth);
    // The large stretch gives the content practically all the width until it reaches its maximum;
    // the spacers then halve the rest. With a maximum of 600, a host 1000 wide leaves 200 on
    // either side, and one 500 wide leaves next to nothing.
    return row({spacer(), {content, 10'000}, spacer()}, {.spacing = 0});
}

} // namespace ui
} // namespace lumagrid
