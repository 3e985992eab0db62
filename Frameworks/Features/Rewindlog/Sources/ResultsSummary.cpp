/*
 * Works out the numbers and texts about the current session's run from a workspace snapshot. The
 * constructor does all the reading; the methods use only the stored values.
 */
#include "ResultsSummary.h"

namespace lumagrid {

ResultsSummary::ResultsSummary(const WorkspaceSnapshot& workspace) : running(workspace.run.running)
{
    if (const CaptureSession* session = workspace.current()) {
        captured = session->frames.size();
        status = HistorySession::status(*session, workspace);
        // During a run the reason is held back; it appears when the run is over.
        if (!running && workspace.run.stopReasons.contains(session->id))
            stopReason = workspace.run.stopReasons.value(session->id);
        selected = std::ranges::count_if(
            session->frames, [&](const CaptureFrame& frame) { return workspace.exportSelection.contains(frame.id); });
    }
    // The total is never less than what is already captured: 12 frames of 20 pages give 20, and 22
    // frames give 22. Other kinds of run have no known end, so it stays empty.
    if (workspace.run.websiteRunning)
        total = std::max<qint64>(captured, workspace.run.websiteStates.size());
    else if (running && !workspace.run.isActionRun && workspace.tickshutter.stopMode == StopMode::screenshots)
        total = std::max(captured, workspace.tickshutter.count);
}

std::optional<QString> ResultsSummary::title() const
{
    if (running)
        return "Capturing";
    // Nothing has been captured and nothing is running, so there is no result to name.
    if (captured == 0)
        return std::nullopt;
    using enum HistorySession::Status;
    switch (status) {
    case partial: return "Capture incomplete";
    case cancelled: return "Capture cancelled";
    case failed: return "Capture failed";
    default: return "Capture complete";
    }
}

QString ResultsSummary::detail() const
{
    const auto screenshots = [](qint64 count) {
        return QString(count == 1 ? "%1 screenshot" : "%1 screenshots").arg(count);
    };
    // Gives "3 of 10 screenshots" during a run with a known total, else just "3 screenshots".
    return running && total ? QString("%1 of %2").arg(captured).arg(screenshots(*total)) : screenshots(captured);
}

std::optional<double> ResultsSummary::progress() const
{
    // An empty total compares as less than 1, so this covers an unknown total as well as a
    // division by zero.
    if (!running || total < 1)
        return std::nullopt;
    return std::min(1.0, double(captured) / double(*total));
}

} // namespace lumagrid
