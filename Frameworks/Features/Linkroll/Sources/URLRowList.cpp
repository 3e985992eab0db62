/*
 * Lays out the address rows by arithmetic and builds widgets only for those near the visible part
 * of the window. Each state change recomputes the row tops, then the list's height, then the
 * views; showing, moving or resizing the list or an ancestor repeats only the last step. Views are
 * kept by row id, so they survive a change of position. Keyboard focus runs both ways: Qt's focus
 * is reported to the store, and a new focused row in the store is given the focus and scrolled to.
 */
#include "URLRowList.h"

#include <QApplication>
#include <QEvent>

namespace lumagrid {

static constexpr int rowSpacing = 6;

URLRowList::URLRowList(const StoreOf<LinkrollFeature>& store) : m_store(store)
{
    // Queued, as the focus also moves while views are being updated or taken down.
    connect(qApp, &QApplication::focusChanged, this, [this] { reportFocus(); }, Qt::QueuedConnection);
    store.observe(this, [this](const LinkrollFeature::State& state) {
        m_tops.clear();
        int top = 0;
        for (const URLRow& row : state.rows) {
            m_tops.append(top);
            top += URLRowView::heightOf(state.runState(row.url())) + rowSpacing;
        }
        // The list must be complete before the height is set, as the resize can run placeRows
        // through the event filter. The extra entry gives the last row an end to measure to.
        m_tops.append(top);
        setFixedHeight(std::max(0, top - rowSpacing));
        placeRows();
        // The views are already placed here, so a newly focused row has one to receive the focus.
        if (std::exchange(m_focusedRow, state.focusedRow) != state.focusedRow)
            followFocusedRow();
    });
}

bool URLRowList::event(QEvent* event)
{
    if (event->type() == QEvent::Show) {
        // Scrolling moves an ancestor, of which a widget hears nothing.
        for (QWidget* widget = this; widget; widget = widget->parentWidget())
            widget->installEventFilter(this);
        placeRows();
    }
    return QWidget::event(event);
}

bool URLRowList::eventFilter(QObject*, QEvent* event)
{
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && isVisible())
        placeRows();
    return false;
}

void URLRowList::placeRows()
{
    const QList<URLRow>& rows = m_store->rows;
    const int top = mapFrom(window(), QPoint()).y();
    // The last row that begins at or above y. For two plain rows the tops are 0, 38 and 76; y = 40
    // gives 2 - 1 = row 1, and a y above the list gives -1.
    const auto rowAt = [this](int y) { return std::ranges::upper_bound(m_tops, y) - m_tops.begin() - 1; };
    const qsizetype first = rowAt(top) - 1;
    const qsizetype last = rowAt(top + window()->height()) + 1;

    QHash<QUuid, URLRowView*> unused = std::exchange(m_views, {});
    // Once one view is new, it and those after it are raised in turn, which puts the new one in
    // its place among the old.
    bool hasNewViews = false;
    for (qsizetype index = 0; index < rows.size(); ++index) {
        const QUuid id = rows[index].id;
        if ((index < first || index > last) && id != m_store->focusedRow)
            continue;
        URLRowView* view = unused.take(id);
        if (!view) {
            view = new URLRowView(m_store, id);
            view->setParent(this);
            hasNewViews = true;
        }
        m_views.insert(id, view);
        view->setGeometry(0, m_tops[index], width(), m_tops[index + 1] - m_tops[index] - rowSpacing);
        view->showRow(index);
        view->show();
        // Tab follows the stacking order.
        if (hasNewViews)
            view->raise();
    }
    for (URLRowView* view : std::as_const(unused)) {
        // Hiding the focused widget would hand the focus on, and scroll to wherever that is.
        if (QWidget* focused = window()->focusWidget(); view->isAncestorOf(focused))
            focused->clearFocus();
        view->hide();
        // Deferred, since a click on this row's own Remove button may have led here.
        view->deleteLater();
    }
}

void URLRowList::reportFocus()
{
    std::optional<QUuid> focused;
    for (const auto& [id, view] : m_views.asKeyValueRange())
        if (view->field() == window()->focusWidget())
            focused = id;
    if (focused != m_store->focusedRow)
        m_store.bind (&LinkrollFeature::State::focusedRow)(focused);
}

void URLRowList::followFocusedRow()
{
    if (!m_focusedRow) {
        for (const URLRowView* view : std::as_const(m_views))
            view->field()->clearFocus();
        return;
    }
    URLRowView* view = m_views.value(*m_focusedRow);
    // Ends the round trip: when the store's change came from reportFocus, the field already has
    // the focus, and nothing is scrolled.
    if (!view || view->field()->hasFocus())
        return;
    view->field()->setFocus();
    for (QWidget* ancestor = this; ancestor; ancestor = ancestor->parentWidget()) {
        // A new row can be scrolled to only once each widget around it has made room.
        QCoreApplication::sendPostedEvents(ancestor, QEvent::LayoutRequest);
        if (auto* area = qobject_cast<QScrollArea*>(ancestor))
            area->ensureWidgetVisible(view);
    }
}

} // namespace lumagrid
