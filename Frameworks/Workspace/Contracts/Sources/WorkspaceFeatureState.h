/*
 * Gives features named access to a snapshot that they share. Reads go straight through the shared
 * handle, while writes run inside its `withLock`. Two macros generate a getter and a setter for
 * each listed field, one for the snapshot's own and one for those of its `run`. Setters leave the
 * revision as it is, so a view that edits also calls `raiseRevision`.
 */
#pragma once

#include "WorkspaceSnapshot.h"

#include <Flow/Shared.h>

namespace lumagrid {

/// The base of every feature's state: the one shared snapshot, with its fields by name.
class WorkspaceFeatureState {
public:
    WorkspaceFeatureState(Shared<WorkspaceSnapshot> workspace) : m_workspace(std::move(workspace)) {}

    // Hands out a reference, so a caller that needs the value to stay as it is takes a copy.
    const WorkspaceSnapshot& workspace() const { return *m_workspace; }
    const Shared<WorkspaceSnapshot>& sharedWorkspace() const { return m_workspace; }

    /// Notes an edit by a view. Writing a field does not do this by itself.
    void raiseRevision()
    {
        // Reads and writes the number under one lock, so two edits at once raise it by two.
        m_workspace.withLock([](WorkspaceSnapshot& snapshot) { ++snapshot.revision; });
    }

    // This and the next two have no setter here; the website fields arrive with the rest of `run`
    // in `acceptRuntime`.
    const auto& websiteStates() const { return m_workspace->run.websiteStates; }
    bool websiteRunning() const { return m_workspace->run.websiteRunning; }
    const QString& root() const { return m_workspace->root; }
    const CaptureSession* current() const { return m_workspace->current(); }
    // Null without a current session or when the selected frame is not in it. The pointer leads
    // into the session's list, so don't keep it across a change of the sessions.
    const CaptureFrame* frame() const { return m_workspace->frame(); }

    /// Changes the interval settings in place, under the lock.
    void editTickshutter(const std::function<void(TickshutterSettings&)>& change)
    {
        // One lock spans the whole change. Calling `tickshutter()` and then `setTickshutter()`
        // takes two steps, between which another edit could be lost. An empty `change` throws.
        m_workspace.withLock([&](WorkspaceSnapshot& snapshot) { change(snapshot.tickshutter); });
    }

// `LUMAGRID_FIELD(error, setError)` yields `error()` and `setError(value)`. The types follow the
// snapshot's declaration, and the value is moved in under the lock.
#define LUMAGRID_FIELD(name, setter)                                                                                   \
    const auto& name() const { return m_workspace->name; }                                                             \
    void setter(decltype(WorkspaceSnapshot::name) value)                                                               \
    {                                                                                                                  \
        m_workspace.withLock([&](WorkspaceSnapshot& snapshot) { snapshot.name = std::move(value); });                  \
    }

    LUMAGRID_FIELD(sessions, setSessions)
    LUMAGRID_FIELD(selectedSession, setSelectedSession)
    LUMAGRID_FIELD(selectedFrame, setSelectedFrame)
    LUMAGRID_FIELD(exportSelection, setExportSelection)
    LUMAGRID_FIELD(preferences, setPreferences)
    LUMAGRID_FIELD(websiteRun, setWebsiteRun)
    LUMAGRID_FIELD(clicktrail, setClicktrail)
    LUMAGRID_FIELD(tickshutter, setTickshutter)
    LUMAGRID_FIELD(presets, setPresets)
    LUMAGRID_FIELD(error, setError)
    LUMAGRID_FIELD(lastExportURL, setLastExportURL)
    LUMAGRID_FIELD(exportInProgress, setExportInProgress)
    LUMAGRID_FIELD(compactCaptureMode, setCompactCaptureMode)
    LUMAGRID_FIELD(canUndo, setCanUndo)
    LUMAGRID_FIELD(canRedo, setCanRedo)
#undef LUMAGRID_FIELD

#define LUMAGRID_RUN_FIELD(name, setter)                                                                               \
    const auto& name() const { return m_workspace->run.name; }                                                         \
    void setter(decltype(RunState::name) value)                                                                        \
    {                                                                                                                  \
        m_workspace.withLock([&](WorkspaceSnapshot& snapshot) { snapshot.run.name = std::move(value); });              \
    }

    LUMAGRID_RUN_FIELD(running, setRunning)
    LUMAGRID_RUN_FIELD(paused, setPaused)
    LUMAGRID_RUN_FIELD(status, setStatus)
    LUMAGRID_RUN_FIELD(stopConfirmation, setStopConfirmation)
    LUMAGRID_RUN_FIELD(sourceRecovery, setSourceRecovery)
    LUMAGRID_RUN_FIELD(finishedActionDocument, setFinishedActionDocument)
    LUMAGRID_RUN_FIELD(isActionRun, setIsActionRun)
#undef LUMAGRID_RUN_FIELD

private:
    // The only member: every accessor above goes through it, so a feature's state keeps no second
    // copy of a field here.
    Shared<WorkspaceSnapshot> m_workspace;
};

} // namespace lumagrid
