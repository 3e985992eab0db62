/*
 * Copies what runs change out of a snapshot, under a version that the caller supplies and that
 * `acceptRuntime` compares with the last one it took.
 */
#include "RuntimeUpdate.h"

namespace lumagrid {

// Fills `activeSession` even when nothing runs; `acceptRuntime` keeps it only for a run under way.
RuntimeUpdate::RuntimeUpdate(quint64 version, const WorkspaceSnapshot& snapshot)
    : version(version), sessions(snapshot.sessions), run(snapshot.run), sourceKind(snapshot.source.source),
      sourceDisplayID(snapshot.source.displayID), error(snapshot.error), lastExportURL(snapshot.lastExportURL),
      commandSequence(snapshot.commandSequence), selectedSession(snapshot.selectedSession),
      selectedFrame(snapshot.selectedFrame), selectedExportIDs(snapshot.exportSelection),
      activeSession(snapshot.selectedSession), latestFrame(snapshot.selectedFrame), frameIDs(snapshot.exportSelection),
      websiteFailures(snapshot.websiteRun.failures), runtimeExportRevision(snapshot.runtimeExportRevision)
{}

} // namespace lumagrid
