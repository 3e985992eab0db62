#pragma once

#include "RewindlogFeature.h"

#include <Stylekit/ItemView.h>

namespace lumagrid {

/// The frames of the current session as numbered tiles that are ticked for export and opened in the preview.
class FrameGrid : public ItemView {
public:
    /// The history's tiles show a whole frame; those of the results are small, and a click anywhere ticks them.
    enum class Form { history, results };

    /// The colour of the panes that hold a grid.
    static constexpr QColor ground{0xF6, 0xF9, 0xFA};

    FrameGrid(const StoreOf<RewindlogFeature>& store, Form form);

private:
    void paintItem(QPainter& painter, qsizetype index, const QRect& rect) const override;
    Item item(qsizetype index, const QRect& rect) const override;
    QRect checkboxIn(const QRect& tile) const;

    StoreOf<RewindlogFeature> m_store;
    bool m_small;
    std::optional<QUuid> m_session;
    QList<CaptureFrame> m_frames;
};

} // namespace lumagrid
