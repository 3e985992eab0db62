/*
 * Mirrors the pages of the current document from the store and turns clicks, menu items and drags
 * into actions. A press records a `Drag`, enough movement lifts it, and the release sends the new
 * place; the rows change their order only when the store reports it through `render`. Painting,
 * scrolling and `destination` all read `m_drag`, which `endDrag` clears together with the timer
 * and the cursor.
 */
#include "PageList.h"

#include "PageThumbnail.h"
#include "PagewalkView.h"

#include <Stylekit/Stylekit.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace lumagrid {

using namespace WorkspaceTheme;

static constexpr int rowSpacing = 8;

static QString rowTitle(qsizetype index, const CaptureFrame& page)
{
    return QString::number(index + 1) + ". " + page.title;
}

PageList::PageList(StoreOf<PagewalkFeature> store)
    : ItemView(tr("Pages"), {.height = 129, .spacing = rowSpacing, .padding = {8, 6}, .selectsOnMove = true}),
      m_store(std::move(store))
{
    m_scrolling.setInterval(16);
    // The timer runs only while a row is lifted, so the callback can rely on `m_drag` being set.
    m_scrolling.callOnTimeout(this, [this] { scrollTowardsPointer(); });
    m_store.observe(this, [this](const PagewalkFeature::State& state) { render(state); });
}

void PageList::render(const PagewalkFeature::State& state)
{
    const QList<CaptureFrame> pages = state.current() ? state.current()->frames : QList<CaptureFrame>();
    // Without a row there is nothing to show the focus on.
    setFocusPolicy(pages.isEmpty() ? Qt::NoFocus : Qt::StrongFocus);
    // The store also reports changes that do not concern this list, and those must not rebuild the
    // rows.
    if (pages == m_pages && state.selectedFrame() == m_selected)
        return;
    // Has to be read before the pages and the selection are replaced. The selected row is revealed
    // below only if the selection changed or its row moved, so other edits leave the scroll
    // position alone.
    const qsizetype before = indexById(m_pages, m_selected);
    const bool sameSelection = std::exchange(m_selected, state.selectedFrame()) == state.selectedFrame();
    m_pages = pages;
    setItems(m_pages);
    // The held page may have been deleted meanwhile, and the drag code looks it up by id without
    // checking that it is found.
    if (m_drag && !findById(m_pages, m_drag->id))
        endDrag();
    // Once laid out: the editor may be opening just now.
    if (!sameSelection || indexById(m_pages, m_selected) != before)
        QTimer::singleShot(0, this, [this] { reveal(indexById(m_pages, m_selected)); });
}

void PageList::paintItem(QPainter& painter, qsizetype index, const QRect& rect) const
{
    // The row stays faintly in its old place while `paintEvent` draws a copy at the pointer.
    if (m_drag && m_drag->lifted && m_pages[index].id == m_drag->id)
        painter.setOpacity(0.3);
    paintRow(painter, index, rect);
}

void PageList::paintRow(QPainter& painter, qsizetype index, const QRect& rect) const
{
    const CaptureFrame& page = m_pages[index];
    const bool selected = page.id == m_selected;
    const QColor outline = isHovered(index) && !m_drag ? border.darker(120) : border;
    RoundedBox{selected ? selection : white, selected ? accent : outline, 5}.paint(painter, rect);
    const QRect title(rect.x() + 7, rect.y() + 7, rect.width() - 14, 13);
    // In a row 129 high the title takes 7 to 20, the picture 25 to 105 and the caption 110 to 123.
    const QRect picture(title.x(), title.y() + 18, title.width(), 80);
    paintSymbol(painter, QRect(title.topLeft(), QSize(8, 13)), "circle.grid.2x3.fill", 10, muted);
    paintText(painter, title.adjusted(12, 0, 0, 0), rowTitle(index, page), {.size = 10, .weight = QFont::Medium});
    PageThumbnail(m_store->workspace().fileURL(page), page.crop, {white, border, 3}).paint(painter, picture);
    paintText(painter, title.translated(0, 103), PagewalkView::caption(page), {.size = 9, .color = muted});
}

ItemView::Item PageList::item(qsizetype index, const QRect&) const
{
    using F = PagewalkFeature;
    const CaptureFrame& page = m_pages[index];
    // Captures the page and its position by value, as `m_pages` may be replaced while the menu is
    // open.
    const auto menu = [store = m_store, page, index, last = count() - 1](QMenu& menu) {
        ui::addItem(menu, tr("Duplicate page"), store.sender(F::Duplicate{page.id}));
        ui::addItem(menu, tr("Move up"), store.sender(F::Move{page.id, -1}), index > 0);
        ui::addItem(menu, tr("Move down"), store.sender(F::Move{page.id, 1}), index < last);
        menu.addSeparator();
        ui::addItem(menu, tr("Adjust framing"), store.sender(F::AdjustFraming{page.id}));
        if (page.crop)
            ui::addItem(menu, tr("Show full image"), store.sender(F::ShowFullImage{page.id}));
        menu.addSeparator();
        ui::addItem(menu, tr("Delete page"), store.sender(F::Delete{page.id}));
    };
    return {.name = rowTitle(index, page),
            .help = tr("Drag to reorder"),
            .selected = page.id == m_selected,
            .click = m_store.sender(F::SelectFrame{page.id}),
            .menu = menu};
}

void PageList::paintEvent(QPaintEvent* event)
{
    ItemView::paintEvent(event);
    if (!m_drag || !m_drag->lifted)
        return;
    QPainter painter(viewport());
    const qsizetype held = indexById(m_pages, m_drag->id);
    QRect row = itemRect(held);
    // Keeps the row under the pointer where it was gripped: held 40 below its top with the pointer
    // at 300, it is drawn from 260.
    row.moveTop(m_drag->pointer.y() - m_drag->grip);
    painter.setOpacity(0.8);
    paintRow(painter, held, row);

    const qsizetype before = destination();
    // Finds the top of the gap in front of the destination, or of the space after the last row
    // when the page goes to the end.
    const int gapTop = before < count() ? itemRect(before).top() - rowSpacing : itemRect(before - 1).bottom() + 1;
    painter.setOpacity(1);
    // With a spacing of 8 the line starts 3 into the gap and is 2 high, which centres it.
    RoundedBox{.fill = accent, .radius = 1}.paint(painter, QRect(row.x(), gapTop + rowSpacing / 2 - 1, row.width(), 2));
}

void PageList::mousePressEvent(QMouseEvent* event)
{
    ItemView::mousePressEvent(event);
    // Clears a drag whose release never arrived before a new one may begin.
    endDrag();
    const QPoint at = event->pos();
    // This only notes where the row was gripped. Until the pointer has moved far enough, the press
    // still counts as a click.
    if (const qsizetype index = indexAt(at); index >= 0 && event->button() == Qt::LeftButton)
        m_drag = Drag{m_pages.at(index).id, at, at, at.y() - itemRect(index).top()};
}

void PageList::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_drag)
        return;
    // An alert that opens during a drag takes the release away.
    if (!event->buttons().testFlag(Qt::LeftButton))
        return endDrag();
    m_drag->pointer = event->pos();
    if (!m_drag->lifted && (m_drag->pointer - m_drag->start).manhattanLength() >= QApplication::startDragDistance()) {
        m_drag->lifted = true;
        // Otherwise the release would also select the page that was dragged.
        cancelClick();
        viewport()->setCursor(Qt::ClosedHandCursor);
        m_scrolling.start();
    }
    viewport()->update();
}

void PageList::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_drag && m_drag->lifted) {
        const QUuid id = m_drag->id;
        const qsizetype before = destination();
        // Taking the page out shifts the rows after it up by one, so a move down subtracts one.
        // Among A, B, C, D, dropping A in front of D gives 3 - 1 = 2, hence B, C, A, D; dropping D
        // in front of B gives 1.
        m_store.send(PagewalkFeature::Place{id, before - (indexById(m_pages, id) < before)});
    }
    endDrag();
    ItemView::mouseReleaseEvent(event);
}

// Needs a held row. Starts at the first visible row and passes each whose middle lies above the
// pointer, so a row gives way once the pointer has crossed half of it.
qsizetype PageList::destination() const
{
    auto [index, end] = visibleRange();
    while (index < end && itemRect(index).center().y() < m_drag->pointer.y())
        ++index;
    return index;
}

void PageList::scrollTowardsPointer()
{
    constexpr int edge = 30;
    const int y = m_drag->pointer.y();
    // Zero except within 30 of the top or bottom edge, and larger the further the pointer goes. At
    // y = 10 it is -20, which scrolls up by 10 each tick; in a viewport 400 high, y = 390 scrolls
    // down by 10. The scroll bar stops at its own limits.
    const int beyond = std::min(0, y - edge) + std::max(0, y - (viewport()->height() - edge));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + beyond / 2);
}

// Also runs when nothing is held, as on every press, and then just resets what is already at rest.
void PageList::endDrag()
{
    m_drag.reset();
    m_scrolling.stop();
    viewport()->unsetCursor();
    viewport()->update();
}

} // namespace lumagrid
