/*
 * Shows the current session's frames as tiles in one of two sizes and keeps them in step with the
 * store. The observer copies the frames into m_frames, and painting and hit areas then look tiles
 * up there by index, so the copy and the items must change together. Ticks are read from the
 * store's export selection and changed by sending actions, never stored here.
 */
#include "FrameGrid.h"

#include <Stylekit/Stylekit.h>
#include <Stylekit/Thumbnail.h>

#include <QPainter>
#include <QScrollBar>

namespace lumagrid {

using namespace WorkspaceTheme;

static ItemArrangement arrangementOf(FrameGrid::Form form)
{
    if (form == FrameGrid::Form::results)
        return {.height = 62, .columnWidth = 102, .spacing = 8, .padding = {12, 14, 12, 12}};
    return {.height = 104, .columnWidth = 130, .stretches = true, .spacing = 10, .padding = {22, 12}, .radius = 6};
}

FrameGrid::FrameGrid(const StoreOf<RewindlogFeature>& store, Form form)
    : ItemView(tr("Frames"), arrangementOf(form)), m_store(store), m_small(form == Form::results)
{
    store.observe(this, [this](const RewindlogFeature::State& state) {
        QScrollBar* bar = verticalScrollBar();
        // A run's newest frame stays in view, unless the user has scrolled back.
        const bool follows = state.running() && bar->value() == bar->maximum();
        m_frames = state.current() ? state.current()->frames : QList<CaptureFrame>();
        // The bar was read before this because new items raise its maximum, and a bar that stood
        // at the end would no longer seem to.
        setItems(m_frames);
        // Compares the previous session with the new one while storing the new one. Another
        // session starts at the top, even during a run.
        if (std::exchange(m_session, state.selectedSession()) != state.selectedSession())
            bar->setValue(0);
        else if (follows)
            bar->setValue(bar->maximum());
    });
}

// Used for painting and for the click area, so that the two cannot drift apart.
QRect FrameGrid::checkboxIn(const QRect& tile) const
{
    return {tile.topLeft() + (m_small ? QPoint(8, 8) : QPoint(6, 6)), m_small ? QSize(14, 14) : QSize(15, 15)};
}

void FrameGrid::paintItem(QPainter& painter, qsizetype index, const QRect& rect) const
{
    const CaptureFrame& frame = m_frames[index];
    const bool ticked = m_store->exportSelection().contains(frame.id);
    RoundedBox box{white, isHovered(index) ? border.darker(125) : border, m_small ? 5.0 : 6.0};
    if (ticked) {
        box.border = m_small ? highlight : ink;
        box.borderWidth = 1.5;
    }
    box.paint(painter, rect);
    // Whole pages: the steps of a guide differ in their corners as often as in their middle.
    Thumbnail{.path = frame.pathIn(m_store->root()), .box = {.radius = 2}}.paint(
        painter, rect - (m_small ? ui::Padding(3) : ui::Padding(5, 6)));

    const QRect checkbox = checkboxIn(rect);
    WorkspaceCheckbox::paintBox(painter, checkbox, ticked);

    const QString number = QString::number(index + 1);
    const TextStyle style{
        .size = m_small ? 8 : 9, .weight = QFont::DemiBold, .color = white, .alignment = Qt::AlignHCenter};
    const int width = QFontMetrics(WorkspaceTheme::font(style.size, style.weight)).horizontalAdvance(number);
    // The badge grows with its number but stays at least 11 wide: in the small form a text of 5
    // gives 11, and one of 12 gives 18.
    QRect badge(0, 0, std::max(11, width + (m_small ? 6 : 8)), style.size + 4);
    badge.moveBottomLeft(rect.bottomLeft() + (m_small ? QPoint(7, -7) : QPoint(6, -6)));
    RoundedBox{.fill = m_small ? Qt::black : ink, .radius = m_small ? 2.0 : 3.0}.paint(painter, badge);
    paintText(painter, badge, number, style);
}

ItemView::Item FrameGrid::item(qsizetype index, const QRect& rect) const
{
    const CaptureFrame& frame = m_frames[index];
    const bool ticked = m_store->exportSelection().contains(frame.id);
    // Carries the state to reach and not a flip, so sending it twice does no harm.
    const auto toggle = m_store.sender(RewindlogFeature::SelectFrame{frame.id, !ticked});
    // Outside the checkbox a click ticks the tile in the small form alone. The checkbox takes
    // clicks 4 pixels beyond its edge, and no tile opens the preview during a run.
    return {.name = frame.title,
            .help = frame.title,
            .selected = ticked,
            .click = m_small ? toggle : nullptr,
            .open = m_store->running() ? nullptr : m_store.sender(RewindlogFeature::ShowPreview{index}),
            .controls = {{tr("Select %1").arg(frame.title), checkboxIn(rect) + ui::Padding(4), toggle, ticked}}};
}

} // namespace lumagrid
