#pragma once

#include "HistorySession.h"

class QPainter;

namespace lumagrid {

/// One painted entry of the session list.
struct HistorySessionRow {
    static constexpr int height = 52;

    const CaptureSession& session;
    const WorkspaceSnapshot& workspace;

    bool isSelected() const { return workspace.selectedSession == session.id; }
    /// The capture type, the time and the number of frames.
    QString summary() const;
    void paint(QPainter& painter, const QRect& rect, bool hovered) const;
};

} // namespace lumagrid
