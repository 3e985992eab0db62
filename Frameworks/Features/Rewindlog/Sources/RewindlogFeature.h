#pragma once

#include <Contracts/WorkspaceFeatureState.h>
#include <Contracts/WorkspaceResponse.h>
#include <Export/ExportFeature.h>
#include <Glancer/GlancerFeature.h>

namespace lumagrid {

/// Browses past sessions, chooses their frames for an export or a document, and previews them.
struct RewindlogFeature {
    static constexpr qint64 pageSize = 30;

    struct State : WorkspaceFeatureState {
        QString query;
        /// The results pane shows its export settings.
        bool exportOptions = false;
        /// The frames to add to the open document, in the order of choosing.
        QList<QUuid> importedSelection;
        /// How many of the matching sessions are listed.
        qint64 visibleLimit = pageSize;
        /// A session to delete, until the user has answered for it.
        std::optional<QUuid> unconfirmedDeletion;
        ExportFeature::State export_{sharedWorkspace()};
        GlancerFeature::State preview;
    };

    struct Export {
        ExportFeature::Action action;
    };
    struct Preview {
        GlancerFeature::Action action;
    };
    struct OpenSession {
        QUuid id;
    };
    /// Asks first.
    struct DeleteSession {
        QUuid id;
    };
    struct ConfirmDeletion {
        bool confirmed;
    };
    struct SelectAll {
        bool on;
    };
    struct SelectFrame {
        QUuid id;
        bool on;
    };
    struct ShowPreview {
        qint64 index;
    };
    struct ToggleImport {
        QUuid id;
        bool on;
    };
    struct SelectSession {
        QUuid id;
    };
    struct Reloaded {
        QList<CaptureSession> sessions;
    };
    struct CreateSessionDocument {
        QUuid id;
    };
    struct OpenSessionDocument {
        QUuid id;
    };
    struct AddToDocument {
        QUuid session;
        QUuid document;
    };
    /// For the parent. `openDocument` means the selected session.
    enum class Delegate { openDocument, imported, cancelImport };
    struct CreateDocument {};
    struct OpenDownloadFolder {};
    struct ImportSelection {};
    struct CancelImport {};
    struct Refresh {};
    struct LoadMore {};
    using Action = OneOf<Binding<State>, WorkspaceResponse, Export, Preview, OpenSession, DeleteSession,
                         ConfirmDeletion, SelectAll, SelectFrame, ShowPreview, ToggleImport, SelectSession, Reloaded,
                         CreateSessionDocument, OpenSessionDocument, AddToDocument, Delegate, CreateDocument,
                         OpenDownloadFolder, ImportSelection, CancelImport, Refresh, LoadMore>;

    static Effect<Action> reduce(State& state, const Action& action);
};

} // namespace lumagrid
