/*
 * Shows the status panel and the dashed outline of a capture run, both placed on the display that
 * the caller names. Countdowns and messages go through `present`, which makes the panel on first
 * use and refills it afterwards, so a new countdown value does not open a new window. The outline
 * is likewise made once and then moved. Dropping either pointer hides its window at once through
 * `Dismiss`, and the next call that needs it makes a new one.
 */
#include "CaptureOverlay.h"

#include "CustomAreaPicker.h"

#include <Stylekit/FloatingPanel.h>
#include <Stylekit/Stylekit.h>

#include <QPainter>
#include <QPainterPath>

namespace lumagrid {

using namespace WorkspaceTheme;

namespace {

class CaptureOverlayView : public FloatingPanel {
public:
    CaptureOverlayView() : FloatingPanel(tr("Capture status"), {QColor(0x26, 0x26, 0x28), QColor(0x4A, 0x4A, 0x4D), 16})
    {
        const ButtonStyle dark{.box = {withOpacity(white, 0.14), withOpacity(white, 0.25), controlRadius},
                               .color = white};
        // A copy runs, as the handler may show the panel again with another one in its place.
        auto* stop = ui::button(
            tr("Stop capture"),
            [this] {
                if (const auto stop = m_stop)
                    stop();
            },
            dark);
        ui::column(this, {m_title, m_message, {stop, 0, Qt::AlignHCenter}}, {.spacing = 12, .padding = {28, 22}});
    }

    void setContent(const QString& title, const QString& message, std::function<void()> stop)
    {
        m_title->setText(title);
        // Hidden, so that a message without a title leaves no empty line and no spacing above it.
        m_title->setHidden(title.isEmpty());
        m_message->setText(message);
        m_stop = std::move(stop);
        constexpr int width = 300;
        // Comes after the texts, as the height for a width of 300 depends on how the message
        // wraps.
        setFixedSize(width, heightForWidth(width));
    }

private:
    Label* m_title =
        ui::text({}, {.size = 56, .weight = QFont::DemiBold, .color = white, .alignment = Qt::AlignHCenter});
    Label* m_message = ui::text({}, {.size = 13, .color = white, .wraps = true, .alignment = Qt::AlignHCenter});
    std::function<void()> m_stop;
};

/// A window cut down to the dashes of a frame, so it needs no compositor.
class AreaOutline : public QWidget {
public:
    // Mouse input passes through to what lies beneath, and the window neither activates nor takes
    // the focus, so the program being captured stays as it is.
    AreaOutline()
        : QWidget(nullptr,
                  Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                      | Qt::WindowTransparentForInput | Qt::X11BypassWindowManagerHint)
    {
        setWindowTitle(tr("Capture area outline"));
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

    void surround(const QRect& area)
    {
        constexpr int thickness = 2, dash = 6, gap = 4;
        // The window reaches 3 pixels beyond the area and the dashes are 2 thick, so 1 pixel stays
        // free between them and the area. An area of 400 × 300 at (100, 100) gives a window of 406
        // × 306 at (97, 97).
        setGeometry(area.adjusted(-3, -3, 3, 3));
        QRegion dashes;
        // Dashes begin at 0, 10, 20 and so on; each step adds one at the top edge and one at the
        // bottom.
        for (int x = 0; x < width(); x += dash + gap)
            dashes += QRegion(x, 0, dash, thickness) + QRect(x, height() - thickness, dash, thickness);
        for (int y = 0; y < height(); y += dash + gap)
            dashes += QRegion(0, y, thickness, dash) + QRect(width() - thickness, y, thickness, dash);
        setMask(dashes);
    }

private:
    // Fills the whole window, as the mask leaves only the dashes of it visible.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor::fromRgbF(0.69F, 0.30F, 0.22F)); }
};

} // namespace

void CaptureOverlay::showCountdown(qint64 seconds, quint32 displayID, std::function<void()> stop, const QString& note)
{
    const QString starts = tr("Capture starts in %1 s").arg(seconds);
    // With 3 seconds left the title is "3" and the message "Capture starts in 3 s", followed by a
    // blank line and the note if there is one.
    present(QString::number(seconds), note.isEmpty() ? starts : starts + "\n\n" + note, displayID, std::move(stop));
}

void CaptureOverlay::showMessage(const QString& message, quint32 displayID, std::function<void()> stop)
{
    present({}, localized(message), displayID, std::move(stop));
}

void CaptureOverlay::present(const QString& title, const QString& message, quint32 displayID,
                             std::function<void()> stop)
{
    if (!m_panel)
        m_panel.reset(new CaptureOverlayView);
    // The cast holds because `m_panel` is only ever given a `CaptureOverlayView`.
    static_cast<CaptureOverlayView&>(*m_panel).setContent(title, message, std::move(stop));
    // The size is already set, so the panel can be centred: 300 wide on a display from 0 to 1920,
    // it begins at 810. For an unknown display the content changes, but the panel is neither moved
    // nor shown.
    if (const auto display = CustomAreaPicker::screen(displayID)) {
        m_panel->move(display->bounds.center().toPoint() - QPoint(m_panel->width() / 2, m_panel->height() / 2));
        m_panel->show();
        m_panel->raise();
    }
}

void CaptureOverlay::showOutline(const QRectF& area, quint32 displayID)
{
    const auto display = CustomAreaPicker::screen(displayID);
    if (!display)
        return;
    if (!m_outline)
        m_outline.reset(new AreaOutline);
    // Moved to global points and rounded outwards to whole ones, so that the outline does not cut
    // into an area with fractions.
    static_cast<AreaOutline&>(*m_outline).surround(area.translated(display->bounds.topLeft()).toAlignedRect());
    m_outline->show();
    m_outline->raise();
}

void CaptureOverlay::hideAll()
{
    hidePanel();
    m_outline.reset();
}

void CaptureOverlay::Dismiss::operator()(QWidget* window) const
{
    // Runs whenever a pointer to a window is reset or destroyed, and is not called for an empty
    // one, so `hideAll` may be called with nothing on screen.
    window->hide();
    window->deleteLater();
}

} // namespace lumagrid
