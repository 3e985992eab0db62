#pragma once

#include "CaptureSourceState.h"
#include "RunState.h"

#include <Pixelkern/CapturePreset.h>
#include <Pixelkern/CaptureSession.h>
#include <Pixelkern/ClicktrailSettings.h>
#include <Pixelkern/SavedWebsiteRun.h>
#include <Pixelkern/TickshutterSettings.h>
#include <Pixelkern/WorkspacePreferences.h>

namespace lumagrid {

struct RuntimeUpdate;

/// The whole visible workspace as one value, cheap to copy whatever it holds. Files are named by their paths.
struct WorkspaceSnapshot {
    /// The data folder.
    QString root;
    /// Names the lane in which this snapshot's commands are ordered.
    QUuid workspaceID = QUuid::createUuid();
    /// The last command sent; in a snapshot of the runtime, the last one executed.
    quint64 commandSequence = 0;
    /// Rises with every command and every edit by a view.
    quint64 revision = 0;
    /// The newest state of the runtime that has been merged in.
    quint64 runtimeVersion = 0;
    quint64 runtimeExportRevision = 0;
    CaptureSourceState source;
    QList<CaptureSession> sessions;
    std::optional<QUuid> selectedSession;
    std::optional<QUuid> selectedFrame;
    QSet<QUuid> exportSelection;
    WorkspacePreferences preferences;
    SavedWebsiteRun websiteRun;
    ClicktrailSettings clicktrail;
    TickshutterSettings tickshutter;
    QList<CapturePreset> presets = CapturePreset::builtIns();
    RunState run;
    std::optional<QString> error;
    std::optional<QString> lastExportURL;
    bool exportInProgress = false;
    bool compactCaptureMode = false;
    bool canUndo = false;
    bool canRedo = false;
    /// The session that the run captures into, which need not be the newest, as a retry fills an older one.
    std::optional<QUuid> activeSession;

    /// The selected session, or null. Like `frame`, it lasts until `sessions` changes.
    const CaptureSession* current() const { return findById(sessions, selectedSession); }
    const CaptureFrame* frame() const;
    QString fileURL(const CaptureFrame& frame) const { return frame.pathIn(root); }
    /// Nothing when the frame's file is missing or no image.
    std::optional<Image> image(const CaptureFrame& frame) const { return Image::fromFile(fileURL(frame)); }

    /// Takes over what a run has changed, unless the update is old news.
    void acceptRuntime(const RuntimeUpdate& update);

    bool operator==(const WorkspaceSnapshot&) const = default;
};

/// Those of `ids` that name a frame of `sessions`.
QSet<QUuid> framesAmong(const QSet<QUuid>& ids, const QList<CaptureSession>& sessions);
/// The frames of `after` that `before` has nowhere.
QSet<QUuid> addedFrames(const QList<CaptureSession>& before, const QList<CaptureSession>& after);

} // namespace lumagrid
