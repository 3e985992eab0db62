/*
 * Defines the requests that features make of the workspace as plain values. Each request is a
 * small struct with just the data it needs, and a command wraps one of them, so that a single type
 * can be passed on, stored in a response and compared. An edit of a page travels as a
 * `FrameChange`, not as the edited page. Nothing is carried out here: the structs hold no
 * behaviour beyond equality, and the receiver decides by the case it finds.
 */
#pragma once

#include "CaptureSourceState.h"
#include "FrameChange.h"

#include <QStringList>

namespace lumagrid {

/// What a feature asks of the workspace. Each command also carries the settings of the snapshot it is sent with.
struct WorkspaceCommand {
    // The default of `source` lets `StartCapture{true}` be written without one. An absent source
    // is a value of its own and differs from any that is present.
    struct StartCapture {
        bool action;
        /// A click run's own display, window and area; the snapshot's source is Auto Capture's.
        std::optional<CaptureSourceState> source = std::nullopt;
        bool operator==(const StartCapture&) const = default;
    };
    struct CaptureWebsites {
        QStringList addresses;
        bool operator==(const CaptureWebsites&) const = default;
    };
    struct CancelWebsite {
        QString address;
        bool operator==(const CancelWebsite&) const = default;
    };
    // Has the same member as `CaptureWebsites`; only the type tells a retry from a first capture,
    // so the two can't stand in for each other.
    struct RetryWebsites {
        QStringList addresses;
        bool operator==(const RetryWebsites&) const = default;
    };
    struct NewSession {
        QString name;
        bool document;
        bool operator==(const NewSession&) const = default;
    };
    struct SelectSession {
        QUuid id;
        bool operator==(const SelectSession&) const = default;
    };
    struct SelectFrame {
        QUuid id;
        bool operator==(const SelectFrame&) const = default;
    };
    struct DeleteSession {
        QUuid id;
        bool operator==(const DeleteSession&) const = default;
    };
    struct ImportFiles {
        QStringList files;
        bool operator==(const ImportFiles&) const = default;
    };
    struct AddHistoryFrames {
        QList<QUuid> frames;
        bool operator==(const AddHistoryFrames&) const = default;
    };
    // Carries no id, unlike `RenameSession`, so the command alone does not say what gets the name.
    struct Rename {
        QString name;
        bool operator==(const Rename&) const = default;
    };
    // Says where to by a signed distance, while `DropFrame` names another frame and `PlaceFrame`
    // gives an index. The numbers are not interchangeable: 2 is a step here and a position there.
    struct MoveFrame {
        QUuid id;
        qint64 offset;
        bool operator==(const MoveFrame&) const = default;
    };
    // `before` is not optional, so the only way to name no frame is a null id.
    struct DropFrame {
        QUuid id;
        QUuid before;
        bool operator==(const DropFrame&) const = default;
    };
    struct PlaceFrame {
        QUuid id;
        qint64 index;
        bool operator==(const PlaceFrame&) const = default;
    };
    struct CreateDocument {
        QString name;
        QStringList files;
        QList<QUuid> frames;
        bool operator==(const CreateDocument&) const = default;
    };
    struct RenameSession {
        QUuid id;
        QString name;
        bool operator==(const RenameSession&) const = default;
    };
    // The two are independent as far as the type goes: `after` can be present while `document` is
    // absent, so a receiver has four combinations to tell apart.
    struct SetCaptureTarget {
        std::optional<QUuid> document;
        std::optional<QUuid> after;
        bool operator==(const SetCaptureTarget&) const = default;
    };
    struct DeleteFrame {
        QUuid id;
        bool operator==(const DeleteFrame&) const = default;
    };
    struct DuplicateFrame {
        QUuid id;
        bool operator==(const DuplicateFrame&) const = default;
    };
    // Holds the edit and the ids of its target, so the receiver can apply it to its own copy of
    // the frame. A case converts by itself: `EditFrame{session, frame, FrameChange::Title{"A"}}`
    // needs no explicit `FrameChange`.
    struct EditFrame {
        QUuid session;
        QUuid frame;
        FrameChange change;
        /// Names a stretch of typing in one field: its edits without a pause of a second are one undo step.
        std::optional<QUuid> typing;
        // Counts `typing` too: the same change from two stretches of typing makes two unequal
        // commands.
        bool operator==(const EditFrame&) const = default;
    };
    struct MakeDocumentFromSession {
        QUuid id;
        bool operator==(const MakeDocumentFromSession&) const = default;
    };
    struct DeleteClicktrailWork {
        QUuid id;
        bool operator==(const DeleteClicktrailWork&) const = default;
    };
    struct SavePreset {
        QString name;
        bool operator==(const SavePreset&) const = default;
    };
    struct RemovePreset {
        QUuid id;
        bool operator==(const RemovePreset&) const = default;
    };
    struct OpenPermission {
        QString anchor;
        bool operator==(const OpenPermission&) const = default;
    };
    // From here on the commands carry no data, so two of the same kind are always equal and the
    // type is the whole message.
    struct StopWebsites {
        bool operator==(const StopWebsites&) const = default;
    };
    struct Pause {
        bool operator==(const Pause&) const = default;
    };
    struct RequestStop {
        bool operator==(const RequestStop&) const = default;
    };
    struct CancelStop {
        bool operator==(const CancelStop&) const = default;
    };
    struct Stop {
        bool operator==(const Stop&) const = default;
    };
    struct CaptureNow {
        bool operator==(const CaptureNow&) const = default;
    };
    struct RecoverSource {
        bool operator==(const RecoverSource&) const = default;
    };
    struct MakeDocument {
        bool operator==(const MakeDocument&) const = default;
    };
    struct ImportPages {
        bool operator==(const ImportPages&) const = default;
    };
    struct Undo {
        bool operator==(const Undo&) const = default;
    };
    struct Redo {
        bool operator==(const Redo&) const = default;
    };
    struct SavePreferences {
        bool operator==(const SavePreferences&) const = default;
    };
    struct SaveWebsiteRun {
        bool operator==(const SaveWebsiteRun&) const = default;
    };
    struct SaveClicktrailSettings {
        bool operator==(const SaveClicktrailSettings&) const = default;
    };
    struct ChooseExportFolder {
        bool operator==(const ChooseExportFolder&) const = default;
    };
    struct EnforceHistoryLimit {
        bool operator==(const EnforceHistoryLimit&) const = default;
    };
    struct OpenCaptureFolder {
        bool operator==(const OpenCaptureFolder&) const = default;
    };
    struct OpenDownloadFolder {
        bool operator==(const OpenDownloadFolder&) const = default;
    };
    struct ClearError {
        bool operator==(const ClearError&) const = default;
    };

    // A struct can be sent only once it is listed here, as the constructor below accepts just what
    // this can be built from.
    OneOf<StartCapture, CaptureWebsites, CancelWebsite, RetryWebsites, NewSession, SelectSession, SelectFrame,
          DeleteSession, ImportFiles, AddHistoryFrames, Rename, MoveFrame, DropFrame, PlaceFrame, CreateDocument,
          RenameSession, SetCaptureTarget, DeleteFrame, DuplicateFrame, EditFrame, MakeDocumentFromSession,
          DeleteClicktrailWork, SavePreset, RemovePreset, OpenPermission, StopWebsites, Pause, RequestStop, CancelStop,
          Stop, CaptureNow, RecoverSource, MakeDocument, ImportPages, Undo, Redo, SavePreferences, SaveWebsiteRun,
          SaveClicktrailSettings, ChooseExportFolder, EnforceHistoryLimit, OpenCaptureFolder, OpenDownloadFolder,
          ClearError>
        value;

    // Not explicit, so `WorkspaceCommand::Undo{}` can be passed where a command is expected. It
    // has to follow `value`, which its constraint names.
    template <class Case>
        requires std::is_constructible_v<decltype(value), Case>
    WorkspaceCommand(Case one) : value(std::move(one))
    {}

    // Hands on the whole list, so one call can name several cases, as in
    // `is<WorkspaceCommand::Undo, WorkspaceCommand::Redo>()`.
    template <class... Cases> bool is() const { return value.is<Cases...>(); }

    // `WorkspaceResponse` holds an optional command and defaults its own equality, which relies on
    // this one.
    bool operator==(const WorkspaceCommand&) const = default;
};

} // namespace lumagrid
