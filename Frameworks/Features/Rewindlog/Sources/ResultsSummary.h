#pragma once

#include "HistorySession.h"

#include <Contracts/WorkspaceSnapshot.h>

namespace lumagrid {

/// How many frames the current session has, how many of them are ticked, and how far its run has come.
struct ResultsSummary {
    bool running = false;
    qint64 captured = 0;
    /// How many screenshots the run should take, when that is known.
    std::optional<qint64> total;
    qint64 selected = 0;
    /// How the current session's run ended.
    HistorySession::Status status = HistorySession::Status::completed;
    /// What ended it before its time.
    std::optional<QString> stopReason;

    explicit ResultsSummary(const WorkspaceSnapshot& workspace);

    bool allSelected() const { return captured > 0 && selected == captured; }
    std::optional<QString> title() const;
    QString detail() const;
    std::optional<double> progress() const;

    bool operator==(const ResultsSummary&) const = default;
};

} // namespace lumagrid
