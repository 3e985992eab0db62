#pragma once

#include "CaptureLifecycle.h"
#include "DataFolder.h"
#include "Published.h"

#include <Flow/Promise.h>
#include <Lensbase/CaptureEngine.h>
#include <Lensbase/CaptureOverlay.h>
#include <Lensbase/TickshutterConfiguration.h>
#include <Lensbase/WebCapture.h>
#include <Lensbase/WebsiteBatchScheduler.h>
#include <Pixelkern/CaptureSession.h>
#include <Pixelkern/ClicktrailSettings.h>
#include <Pixelkern/SavedWebsiteRun.h>
#include <Pixelkern/TickshutterSettings.h>
#include <Pixelkern/WorkspacePreferences.h>

namespace lumagrid {

class ClicktrailRecorder;
class FrameFile;

/// The whole workspace: history, documents, settings and the run in progress. Main thread only.
///
/// An operation leaves its failure in `error` unless it says that it throws, and does nothing when the session or
/// frame that it works on does not exist. Each section below is a file `SessionStore+<Section>.cpp`.
class SessionStore {
public:
    /// Loads the data folder, by default the user's. A failure to load is left in `error`.
    explicit SessionStore(const std::optional<QString>& folder = std::nullopt);
    ~SessionStore();

    /// Called before each change of a published field.
    std::function<void()> objectWillChange;
    const QString root;

    Published<QList<CaptureSession>> sessions{objectWillChange};
    Published<std::optional<QUuid>> selectedSession{objectWillChange};
    Published<std::optional<QUuid>> selectedFrame{objectWillChange};
    Published<QSet<QUuid>> exportSelection{objectWillChange};
    std::optional<QUuid> draggedFrameID;
    std::optional<QUuid> captureTargetDocument;
    std::optional<QUuid> captureTargetAnchor;
    Published<std::optional<QUuid>> finishedActionDocument{objectWillChange};
    Published<std::optional<QString>> lastExportURL{objectWillChange};
    Published<quint64> automaticExportRevision{objectWillChange};

    Published<WorkspacePreferences> preferences{objectWillChange};
    Published<SavedWebsiteRun> websiteRun{objectWillChange};
    Published<ClicktrailSettings> actionSettings{objectWillChange};
    Published<QList<CapturePreset>> presets{objectWillChange, CapturePreset::builtIns()};
    Published<TickshutterSettings> tickshutter{objectWillChange};
    Published<bool> compactCaptureMode{objectWillChange};

    Published<QString> status{objectWillChange, "Ready to capture"};
    Published<std::optional<QString>> error{objectWillChange};
    Published<bool> running{objectWillChange};
    Published<bool> paused{objectWillChange};
    Published<bool> stopConfirmation{objectWillChange};
    /// The run waits for the user to choose another source.
    Published<bool> sourceRecovery{objectWillChange};
    Published<bool> websiteActive{objectWillChange};
    Published<QHash<QString, WebsiteURLState>> websiteStates{objectWillChange};
    /// The run is an interval run.
    bool autoRun = false;
    /// The run, or the last one, is a click run.
    bool actionRun = false;
    /// The source that a click run stands in for while it lasts: Auto Capture's, which it gets back after.
    std::optional<CaptureEngine::Choice> sourceBeforeActionRun;
    bool manualPause = false;
    bool pausedBeforeConfirmation = false;
    bool sleeping = false;
    bool pausedBeforeSleep = false;
    bool skipNextClockTick = false;
    bool restoreFailed = false;
    std::optional<QRectF> areaDisplayBounds;
    /// Changes when a run starts or stops, so that a late step of an earlier run can tell.
    QUuid runID = QUuid::createUuid();
    std::optional<QUuid> activeSessionID;
    /// What is ending the run before its time.
    std::optional<QString> runFailure;
    /// What ended runs of this launch before their time, by session; the history and the results show it.
    Published<QHash<QUuid, QString>> stopReasons{objectWillChange};
    /// The run went on after a step that it could not save.
    bool lostSteps = false;

    /// The session of the current or last website run, and the options of its addresses.
    std::optional<QUuid> websiteSessionID;
    QHash<QString, Netprefs> netprefs;
    std::function<Task<WebCapture::Page>(QUrl, Netprefs)> websiteBrowser = WebCapture::captureInNewBrowser;

    CaptureEngine capture;
    CaptureOverlay overlay;
    /// Set from the start of a click run until it stops.
    std::shared_ptr<ClicktrailRecorder> actionRecorder;

    // These pointers are null when there is no such thing, and last until `sessions` changes.
    const CaptureSession* current() const { return findById(*sessions, *selectedSession); }
    const CaptureFrame* frame() const { return current() ? findById(current()->frames, *selectedFrame) : nullptr; }
    /// The session of the run, or outside a run the selected one.
    const CaptureSession* active() const { return findById(*sessions, activeID()); }

    bool isActionRun() const { return running && actionRun; }
    QString fileURL(const CaptureFrame& frame) const { return frame.pathIn(root); }
    std::optional<Image> image(const CaptureFrame& frame) const { return Image::fromFile(fileURL(frame)); }

    // Files
    /// Another process had the data folder first. Nothing was loaded, and nothing will be saved.
    bool isFolderInUse() const { return m_folder.isInUse(); }
    /// Writes the session list, and throws when that fails.
    void save();
    /// Like `save`, but reports the failure and answers whether there was none.
    bool persist();
    void persistPreferences();
    void persistWebsiteRun();
    void persistActionSettings();
    void persistCaptureArea();

    // Presets
    void savePreset(const QString& name);
    void removePreset(const CapturePreset& preset);
    void applyPreset(const CapturePreset& preset);

    // Editing
    /// Selects the session with its first frame, and all its frames for export.
    void selectSession(const std::optional<QUuid>& id);
    void newSession(const QString& name, bool document);
    void renameSession(const QUuid& id, const QString& name);
    void rename(const QString& name);
    void move(qint64 offset);
    void placeFrame(const QUuid& id, qint64 index);
    bool dropFrame(const QUuid& before);
    void duplicateFrame();
    void deleteFrame();
    void deleteSession(QUuid id);
    /// Never removes `spared`, nor the session of the run, nor anything while the limit is held.
    void enforceHistoryLimit(std::optional<QUuid> spared = {});
    /// The user has chosen the limit in `preferences`, which from now on deletes what is beyond it.
    void chooseHistoryLimit();

    // Undo, which each frame has for itself
    /// Edits of one stretch of `typing` follow one another into one undo step until a pause.
    void editFrame(const std::function<void(CaptureFrame&)>& edit, const std::optional<QUuid>& typing = {});
    void restoreEdit(bool undo);
    void undoEdit() { restoreEdit(true); }
    void redoEdit() { restoreEdit(false); }
    bool canUndo() const { return lastEditOfSelection(m_undoStack) >= 0; }
    bool canRedo() const { return lastEditOfSelection(m_redoStack) >= 0; }

    // Documents
    /// The frames with these identifiers, wherever they are, in the order asked for.
    QList<CaptureFrame> framesWithIDs(const QList<QUuid>& ids) const;
    /// The frame under a new identifier and with an image file of its own. Throws.
    CaptureFrame ownedCopy(const CaptureFrame& frame) const;
    Task<> createDocument(QString name, QStringList files, QList<QUuid> frames);
    void makeDocumentFromCurrent();
    /// Throws at the first file that fails; the pages before it stay.
    Task<> importFiles(QStringList files);
    Task<> importPages();
    void addHistoryFrames(const QList<CaptureFrame>& frames);
    void setCaptureTarget(const std::optional<QUuid>& document, const std::optional<QUuid>& after);
    void returnFramesToCaptureTarget();

    // Append
    /// Stores the image as a frame of the given session, else of the active one; as PNG unless a quality is given,
    /// which is a fraction for JPEG. Calls may overlap, and their frames keep the order of the calls. Throws. Cancelled
    /// before the frame is listed, it leaves nothing behind.
    Task<> append(Image image, QString title, QString source, QList<Mark> marks = {},
                  std::optional<double> jpegQuality = {}, std::optional<qint64> webPQuality = {},
                  std::optional<QUuid> sessionID = {});
    /// Throws.
    Task<> autoExportFrame(Image image, CaptureFrame frame);
    Task<> chooseExportFolder();

    // RunControl
    /// A click run captures `own` where it is given, else what Auto Capture would, in the kind its target says.
    void start(bool action, const std::optional<CaptureEngine::Choice>& own = std::nullopt);
    void stop();
    void requestStop();
    void requestStopFromOverlay();
    void cancelStop();
    void togglePause();

    // Outcomes
    void recordCaptureMetadata(const QString& type, const std::optional<QString>& source = std::nullopt);
    QString currentSourceLabel() const;
    void markActiveRunCancelled();
    void finalizeActiveOutcome();

    // ClickRun
    /// Takes a step at the pointer.
    void captureNow();
    /// Gives the run's document its plain copy in the history, or deletes it when it has no steps.
    void finishActionRun(const QUuid& documentID);
    /// Deletes a click run's document together with that copy.
    void deleteClicktrailWork(const QUuid& id);

    // Websites
    void captureWebsites(const QStringList& lines, const QHash<QString, Netprefs>& options, qint64 concurrency);
    /// Within the running batch, else in the last batch's session, else as a new run.
    void retryWebsites(const QStringList& addresses, const QHash<QString, Netprefs>& options, qint64 concurrency);
    void cancelWebsite(const QString& address);
    void stopWebsites();

    // Lifecycle
    static constexpr auto sourceUnavailable = "Capture source unavailable · choose a replacement";
    void systemSleep();
    void systemWake();
    void restoreStream();
    void displayConfigurationChanged();
    /// The desktop stopped sharing the screen, on the person's word or because it went away.
    void sharingEnded(bool byThePerson);
    /// Pauses the run until the user has chosen another source.
    void enterSourceRecovery(const QString& reason = "Display configuration changed · choose a display");
    void resumeAfterSourceChange();

private:
    /// A frame as it was before an edit, or before an undo.
    struct FrameEdit {
        QUuid sessionID;
        CaptureFrame frame;
    };
    /// The last edit that was typed, which the next key of the same stretch of typing joins.
    struct Typing {
        QUuid stretch;
        QUuid sessionID;
        QUuid frameID;
        double at;
    };
    /// The time that runs go by.
    static Date now();
    std::optional<QUuid> activeID() const { return activeSessionID ? activeSessionID : *selectedSession; }
    bool isCurrentRun(const QUuid& token) const { return running && runID == token; }
    /// Whether `work` ended without throwing; if not, its message is in `error`.
    bool attempt(const std::function<void()>& work);
    Task<bool> attempt(Task<> work);

    /// Answers what went wrong, in sentences. Throws when the folder cannot be used at all.
    QStringList load();
    void loadCaptureArea();
    /// How the message about a file that did not load goes on.
    QString keptAside(const QString& name) const;
    /// Puts the default in place of a history limit that Settings does not offer, and says so.
    static std::optional<QString> mendHistoryLimit(QByteArray& bytes);
    /// Gives the runs that a killed program left their outcome, and deletes the screenshots that it left unlisted.
    void recoverFromAnEndThatWasNotClean();
    void persistPresets();

    /// The session for changing, with its `updatedAt` set to now; null when there is none.
    CaptureSession* stamp(const std::optional<QUuid>& id);
    /// Saves the list; when that fails, goes back to `before`.
    bool persistOrRestore(const QList<CaptureSession>& before);
    /// Has a worker delete the images of these frames that no listed frame shares. Call it only once the list is saved:
    /// a crash in between then leaves strays, not holes.
    void releaseImages(const QList<CaptureFrame>& frames);
    void selectFrontSession();
    qsizetype lastEditOfSelection(const QList<FrameEdit>& stack) const;
    bool replaceSelectedFrame(const CaptureFrame& replacement);
    QList<CaptureSession> sessionsWith(const CaptureFrame& frame, const QUuid& sessionID) const;
    /// Lists the frame once its image has been written. Throws.
    Task<> addFrame(QUuid sessionID, CaptureFrame frame, Task<FrameFile> writing);

    void checkCanStart(bool action) const;
    Task<> performRun(QUuid token, TickshutterSettings settings);
    /// Clears everything that says a run is going.
    void endRun(qsizetype frameCount);
    Task<> refreshRunSource();
    Task<> prepareAutoRun(qint64 seconds, bool waitForFocus);
    Task<> bringTargetForward(quint32 displayID, bool waitForFocus);
    void outlineArea();
    Task<> runAutoLoop(TickshutterSettings settings);
    Task<std::optional<Image>> takeScreenshot();
    void prepareActionRun();
    Task<> recordClicks(std::shared_ptr<ClicktrailRecorder> recorder, qint64 seconds);
    void selectRecordedDocument(const CaptureSession& document);
    Task<bool> rereadSources();
    Task<> checkSourceAfterDisplayChange(QUuid token);
    Task<> resumeOnChosenSource(QUuid token);

    void startRetryRun(QStringList addresses, const QHash<QString, Netprefs>& options, qint64 concurrency);
    void beginWebsiteRun();
    Task<> captureWebsite(QString address);
    /// Into the order of the batch's addresses; other frames go last.
    void sortByAddress(QList<CaptureFrame>& frames) const;
    void websiteStateChanged(const QString& address, WebsiteURLState state);
    void updateWebsiteStatus();
    void finishWebsiteRun();
    void abandonWebsiteRun();
    /// What became of the batch's screenshots and addresses.
    QString websiteRunStatus(CaptureOutcome outcome, qsizetype frameCount) const;
    void setWebsiteOutcome(CaptureOutcome outcome);

    DataFolder m_folder;
    /// The history limit was not chosen for the history as it is, which it must then not delete.
    bool m_historyLimitHeld = false;
    QList<FrameEdit> m_undoStack;
    QList<FrameEdit> m_redoStack;
    std::optional<Typing> m_typing;
    /// Settled when the newest `append` has listed its frame or given up.
    std::optional<Promise<>> m_lastAppend;
    CaptureLifecycle m_lifecycle{*this};
    /// Stays after its run, for retries.
    std::optional<WebsiteBatchScheduler> m_websiteScheduler;
    /// What each captured page said of itself, until the news of its success takes it.
    QHash<QString, QString> m_websiteNotes;
    TaskHandle m_task;
    TaskScope m_tasks;
};

} // namespace lumagrid
