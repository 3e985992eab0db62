#pragma once

#include "PagewalkFeature.h"

#include <Stylekit/ItemView.h>

#include <QTimer>

namespace lumagrid {

/// The rows of the page column, which are reordered by dragging.
class PageList : public ItemView {
public:
    explicit PageList(StoreOf<PagewalkFeature> store);

private:
    /// A row that is held.
    struct Drag {
        QUuid id;
        QPoint start, pointer;
        /// From the pointer up to the row's top.
        int grip;
        bool lifted = false;
    };

    void render(const PagewalkFeature::State& state);
    void paintItem(QPainter& painter, qsizetype index, const QRect& rect) const override;
    void paintRow(QPainter& painter, qsizetype index, const QRect& rect) const;
    Item item(qsizetype index, const QRect&) const override;
    void paintEvent(QPaintEvent* event) override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    /// The row in front of which the held one would go; `count` for the end.
    qsizetype destination() const;
    void scrollTowardsPointer();
    void endDrag();

    StoreOf<PagewalkFeature> m_store;
    QList<CaptureFrame> m_pages;
    std::optional<QUuid> m_selected;
    std::optional<Drag> m_drag;
    QTimer m_scrolling;
};

} // namespace lumagrid
