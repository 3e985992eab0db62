#pragma once

#include <Desktop/DesktopTypes.h>
#include <Flow/Promise.h>

#include <QWidget>

namespace lumagrid {

/// Covers one display with a still of it, over which a picker's view dims what is not selected. The still stands in
/// for a translucent window, which needs a compositor, and shows the display as captures do: without our own windows.
class PickerWindow : public QWidget {
public:
    using Answer = std::optional<QRectF>;
    using Finish = std::function<void(Answer)>;

    /// Shows the view that `build` makes until it finishes. A picker that is still open ends first, with nothing.
    static Task<Answer> present(Display display, std::function<QWidget*(Finish)> build);

private:
    explicit PickerWindow(Display display);
    void cover(QWidget* view);
    void finish(Answer answer);
    void paintEvent(QPaintEvent*) override;
    void closeEvent(QCloseEvent*) override { finish(std::nullopt); }

    Display m_display;
    QImage m_still;
    Promise<Answer> m_answer;
};

/// Darkens all of `view` but `hole`.
void dimAround(QPainter& painter, const QRectF& view, const QRectF& hole, double opacity);
/// One line of white text, aligned within `place`, on a plate that keeps it legible over whatever the display shows.
void paintHint(QPainter& painter, const QRectF& place, Qt::Alignment alignment, const QString& text, const QFont& font);

} // namespace lumagrid
