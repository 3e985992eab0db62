#include "RuntimeUpdate.h"

namespace lumagrid {

RuntimeUpdate::RuntimeUpdate(quint64 version, const WorkspaceSnapshot& snapshot)
    : version(version), sessions(snapshot.sessions), running(snapshot.running), paused(snapshot.paused),
      status(snapshot.status), stopReasons(snapshot.stopReasons), stopConfirmation(snapshot.stopConfirmation),
      sourceRecovery(snapshot.sourceRecovery), sourceKind(snapshot.source.source),
      sourceDisplayID(snapshot.source.displayID), finishedActionDocument(snapshot.finishedActionDocument),
      isActionRun(snapshot.isActionRun), error(snapshot.error), lastExportURL(snapshot.lastExportURL),
      commandSequence(snapshot.commandSequence), selectedSession(snapshot.selectedSession),
      selectedFrame(snapshot.selectedFrame), selectedExportIDs(snapshot.exportSelection),
      activeSession(snapshot.selectedSession), latestFrame(snapshot.selectedFrame), frameIDs(snapshot.exportSelection),
      websiteFailures(snapshot.websiteRun.failures), websiteStates(snapshot.websiteStates),
      websiteRunning(snapshot.websiteRunning), runtimeExportRevision(snapshot.runtimeExportRevision)
{}

} // namespace lumagrid
