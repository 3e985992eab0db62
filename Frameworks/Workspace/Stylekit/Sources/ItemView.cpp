#include "ItemView.h"

#include "AccessibleItemView.h"
#include "Button.h"
#include "Label.h"

#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace lumagrid {

using namespace WorkspaceTheme;

static constexpr int sectionHeight = 28;

static void call(const std::function<void()>& action)
{
    if (action)
        action();
}

static const ItemView::Control* controlAt(const ItemView::Item& item, QPoint point)
{
    const auto found = std::ranges::find_if(item.controls, [&](const auto& one) { return one.rect.contains(point); });
    return found == item.controls.end() ? nullptr : &*found;
}

ItemView::ItemView(const QString& name, const ItemArrangement& arrangement) : m_arrangement(arrangement)
{
    AccessibleItemView::install();
    setAccessibleName(name);
    setFrameShape(NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(24);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
}

QRect ItemView::itemRect(qsizetype index) const
{
    const auto& [height, columnWidth, stretches, spacing, padding, radius, selects] = m_arrangement;
    const int room = viewport()->width() - padding.left() - padding.right() + spacing;
    const int pitch = columnWidth > 0 && !stretches ? columnWidth + spacing : room / m_columns;
    const Row& row = m_rows[size_t(index / m_columns)];
    return {padding.left() + int(index % m_columns) * pitch, row.top - verticalScrollBar()->value(), pitch - spacing,
            row.height};
}

qsizetype ItemView::rowBelow(int y) const
{
    const int offset = y + verticalScrollBar()->value();
    return std::ranges::partition_point(m_rows, [&](Row row) { return row.top + row.height <= offset; })
        - m_rows.begin();
}

qsizetype ItemView::indexAt(QPoint point) const
{
    if (!m_sections.empty() && point.y() < sectionHeight)
        return -1;
    const qsizetype first = rowBelow(point.y()) * m_columns;
    for (qsizetype index = first; index < std::min(count(), first + m_columns); ++index)
        if (itemRect(index).contains(point))
            return index;
    return -1;
}

std::pair<qsizetype, qsizetype> ItemView::visibleRange() const
{
    const qsizetype first = std::min(count(), rowBelow(0) * m_columns);
    qsizetype end = first;
    while (end < count() && itemRect(end).top() < viewport()->height())
        ++end;
    return {first, end};
}

void ItemView::reveal(qsizetype index)
{
    if (index < 0 || index >= count())
        return;
    m_current = m_ids.at(index);
    const Row& row = m_rows[size_t(index / m_columns)];
    const int latest = row.top - m_arrangement.padding.top() - (m_sections.empty() ? 0 : sectionHeight);
    const int earliest = row.top + row.height + m_arrangement.padding.bottom() - viewport()->height();
    verticalScrollBar()->setValue(std::min(latest, std::max(earliest, verticalScrollBar()->value())));
    viewport()->update();
    AccessibleItemView::announceFocus(this);
}

void ItemView::setItems(QList<QUuid> ids)
{
    const qsizetype top = visibleRange().first;
    const bool anchored = ids.size() != count() && top < count() && verticalScrollBar()->value() > 0;
    const qsizetype anchor = anchored ? ids.indexOf(m_ids.at(top)) : -1;
    const int anchorTop = anchored ? itemRect(top).top() : 0;
    if (const qsizetype current = currentIndex(); current >= 0 && !ids.contains(m_current))
        m_current = ids.value(std::min(current, ids.size() - 1));

    m_ids = std::move(ids);
    arrange();
    if (anchor >= 0)
        verticalScrollBar()->setValue(m_rows[size_t(anchor / m_columns)].top - anchorTop);
}

void ItemView::arrange()
{
    const auto& [height, columnWidth, stretches, spacing, padding, radius, selects] = m_arrangement;
    const int room = viewport()->width() - padding.left() - padding.right() + spacing;
    m_columns = columnWidth > 0 ? std::max(1, room / (columnWidth + spacing)) : 1;
    m_rows.clear();
    m_sections.clear();
    int top = padding.top();
    for (qsizetype index = 0; index < count(); index += m_columns) {
        if (const QString title = sectionTitle(index); !title.isEmpty()) {
            m_sections.push_back({top, title});
            top += sectionHeight;
        }
        m_rows.push_back({top, itemHeight(index)});
        top += m_rows.back().height + spacing;
    }
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, top - spacing + padding.bottom() - viewport()->height()));
    viewport()->update();
}

void ItemView::resizeEvent(QResizeEvent*)
{
    const qsizetype top = visibleRange().first;
    const int columns = m_columns;
    arrange();
    if (columns != m_columns && top > 0 && top < count())
        verticalScrollBar()->setValue(m_rows[size_t(top / m_columns)].top);
}

void ItemView::scrollContentsBy(int, int)
{
    m_hovered = -1;
    viewport()->update();
}

void ItemView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.setOpacity(isEnabled() ? 1 : disabledOpacity);
    const auto [first, end] = visibleRange();
    for (qsizetype index = first; index < end; ++index) {
        const QRect rect = itemRect(index);
        if (!rect.intersects(event->rect()))
            continue;
        painter.save();
        paintItem(painter, index, rect);
        painter.restore();
        // Around a tile, where its own outline cannot be taken for the ring.
        const int outset = m_arrangement.columnWidth > 0 ? 3 : 0;
        if (m_ids.at(index) == m_current && (showsFocus(this) || (hasFocus() && m_usedKeys)))
            RoundedBox{.border = accent, .radius = m_arrangement.radius + outset, .borderWidth = 2}.paint(
                painter, rect + ui::Padding(outset));
    }
    paintSections(painter);
}

void ItemView::paintSections(QPainter& painter) const
{
    // Each title stays at the top until the next one pushes it out.
    int limit = std::numeric_limits<int>::max();
    for (auto section = m_sections.rbegin(); section != m_sections.rend() && limit > 0; ++section) {
        const int top = std::min(limit - sectionHeight, std::max(0, section->top - verticalScrollBar()->value()));
        const QRect rect(0, top, viewport()->width(), sectionHeight);
        if (top < viewport()->height()) {
            painter.fillRect(rect, sidebar);
            paintText(painter, rect.adjusted(m_arrangement.padding.left() + 8, 10, -14, -4), section->title,
                      {.size = 11, .weight = QFont::DemiBold, .color = muted});
        }
        limit = top;
    }
}

void ItemView::setHovered(qsizetype index)
{
    if (std::exchange(m_hovered, index) != index)
        viewport()->update();
}

bool ItemView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        setHovered(isEnabled() ? indexAt(static_cast<QMouseEvent*>(event)->pos()) : -1);
    } else if (event->type() == QEvent::Leave || event->type() == QEvent::Hide) {
        setHovered(-1);
    } else if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const qsizetype index = indexAt(help->pos());
        const Item under = itemAt(index);
        const Control* control = controlAt(under, help->pos());
        const QString text = control && !control->checked ? control->name : under.help;
        // A title may come from a web page, and a tool tip would read it as markup.
        QToolTip::showText(help->globalPos(),
                           text.isEmpty() ? text : "<p style='white-space:pre'>" + text.toHtmlEscaped() + "</p>",
                           viewport(), index < 0 ? QRect() : itemRect(index));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void ItemView::clickAt(QPoint point)
{
    const Item under = itemAt(indexAt(point));
    const Control* control = controlAt(under, point);
    call(control ? control->press : under.click);
}

void ItemView::mousePressEvent(QMouseEvent* event)
{
    const qsizetype index = indexAt(event->pos());
    m_usedKeys = false;
    m_pressed.reset();
    if (index >= 0 && event->button() == Qt::LeftButton)
        m_pressed = m_current = m_ids.at(index);
    viewport()->update();
}

void ItemView::mouseReleaseEvent(QMouseEvent* event)
{
    const auto pressed = std::exchange(m_pressed, std::nullopt);
    if (pressed == m_ids.value(indexAt(event->pos())))
        clickAt(event->pos());
}

void ItemView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const qsizetype index = indexAt(event->pos());
    const Item under = itemAt(index);
    if (!under.open || controlAt(under, event->pos()) || event->button() != Qt::LeftButton
        || m_ids.at(index) != m_current)
        return mousePressEvent(event);
    cancelClick();
    call(under.click);
    under.open();
}

void ItemView::contextMenuEvent(QContextMenuEvent* event)
{
    const bool byKey = event->reason() == QContextMenuEvent::Keyboard;
    const qsizetype index = byKey ? currentIndex() : indexAt(event->pos());
    const Item under = itemAt(index);
    if (!under.menu)
        return event->ignore();
    if (byKey)
        reveal(index);
    ui::popUpMenu(this, byKey ? viewport()->mapToGlobal(itemRect(index).center()) : event->globalPos(), under.menu);
}

std::optional<qsizetype> ItemView::destinationOf(int key) const
{
    const qsizetype current = currentIndex();
    const auto [first, end] = visibleRange();
    const qsizetype page = std::max<qsizetype>(1, (end - first) / m_columns - 1) * m_columns;
    const auto by = [&](qsizetype step) { return current < 0 ? first : current + step; };
    switch (key) {
    case Qt::Key_Up: return by(current < m_columns ? 0 : -m_columns);
    case Qt::Key_Down: return by(current / m_columns == (count() - 1) / m_columns ? 0 : m_columns);
    case Qt::Key_Left: return m_arrangement.columnWidth > 0 ? std::optional(by(-1)) : std::nullopt;
    case Qt::Key_Right: return m_arrangement.columnWidth > 0 ? std::optional(by(1)) : std::nullopt;
    case Qt::Key_PageUp: return by(-page);
    case Qt::Key_PageDown: return by(page);
    case Qt::Key_Home: return 0;
    case Qt::Key_End: return count() - 1;
    default: return std::nullopt;
    }
}

void ItemView::keyPressEvent(QKeyEvent* event)
{
    if (count() == 0 || (event->modifiers() & ~Qt::KeypadModifier))
        return event->ignore();
    const Item current = itemAt(currentIndex());
    if (const auto destination = destinationOf(event->key())) {
        m_usedKeys = true;
        reveal(std::clamp<qsizetype>(*destination, 0, count() - 1));
        if (m_arrangement.selectsOnMove)
            call(itemAt(currentIndex()).click);
    } else if (event->key() == Qt::Key_Space) {
        const auto box =
            std::ranges::find_if(current.controls, [](const auto& one) { return one.checked.has_value(); });
        call(box == current.controls.end() ? current.click : box->press);
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        call(current.open ? current.open : current.click);
    } else {
        event->ignore();
    }
}

void ItemView::focusInEvent(QFocusEvent*)
{
    if (currentIndex() < 0)
        m_current = m_ids.value(visibleRange().first);
    viewport()->update();
    AccessibleItemView::announceFocus(this);
}

void ItemView::focusOutEvent(QFocusEvent*)
{
    viewport()->update();
}

} // namespace lumagrid
