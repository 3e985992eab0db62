#pragma once

#include "HistorySession.h"

#include <QWidget>

namespace lumagrid {

/// A session's status on a capsule of its colour.
class HistoryStatusBadge : public QWidget {
public:
    void setStatus(HistorySession::Status status);

    /// The badge alone, for painted rows.
    static QSize sizeOf(HistorySession::Status status);
    static void paint(QPainter& painter, const QRect& rect, HistorySession::Status status);

private:
    void paintEvent(QPaintEvent*) override;

    std::optional<HistorySession::Status> m_status;
};

} // namespace lumagrid
