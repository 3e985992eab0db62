#pragma once

#include <Pixelkern/SavedWebsiteRun.h>

#include <QHash>
#include <QUuid>

namespace lumagrid {

/// Where the runs stand: what only the runtime changes, which the window takes over whole.
struct RunState {
    bool running = false;
    bool paused = false;
    QString status = "Ready to capture";
    /// Why runs of this launch ended before their time, by session.
    QHash<QUuid, QString> stopReasons;
    bool stopConfirmation = false;
    bool sourceRecovery = false;
    std::optional<QUuid> finishedActionDocument;
    bool isActionRun = false;
    QHash<QString, WebsiteURLState> websiteStates;
    bool websiteRunning = false;

    bool operator==(const RunState&) const = default;
};

} // namespace lumagrid
