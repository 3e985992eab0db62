#pragma once

#include <Contracts/DocumentCaptureKind.h>
#include <Contracts/WorkspaceFeatureState.h>
#include <Contracts/WorkspaceResponse.h>
#include <Export/ExportFeature.h>

namespace lumagrid {

/// Creates, opens, renames and deletes documents, and exports them as guides.
struct DocumentsFeature {
    struct State : WorkspaceFeatureState {
        QString query;
        /// The ticked documents, also those that the search hides.
        QSet<QUuid> selection;
        std::optional<QUuid> renaming;
        QString renameText;
        bool choosingHistory = false;
        /// The frames picked for a new document, in the order of its pages.
        QList<QUuid> historySelection;
        bool batchExporting = false;
        /// The documents of the running batch, which stay until it ends, and how many of their pages are written.
        QList<QUuid> batchDocuments;
        qint64 batchCompleted = 0;
        qint64 batchTotal = 0;
        /// Documents to delete, until the user has answered for them; `ticked` when they are the ticked ones.
        struct Deletion {
            QList<QUuid> ids;
            bool ticked = false;
        };
        std::optional<Deletion> unconfirmedDeletion;
        ExportFeature::State export_{sharedWorkspace()};

        /// The documents that match the search.
        QList<CaptureSession> documents() const;
        /// Those of them that are ticked.
        QList<CaptureSession> tickedDocuments() const;
        /// Whether the running batch is writing that document.
        bool isExporting(const QUuid& id) const { return batchExporting && batchDocuments.contains(id); }
    };

    struct Export {
        ExportFeature::Action action;
    };
    struct ChosenImages {
        QStringList files;
    };
    struct ToggleHistoryFrame {
        QUuid id;
        bool on;
    };
    struct NewCapture {
        DocumentCaptureKind kind;
    };
    struct TargetNewDocument {
        DocumentCaptureKind kind;
    };
    struct OpenDocument {
        QUuid id;
    };
    /// Asks first, as does `DeleteSelected`.
    struct DeleteDocument {
        QUuid id;
    };
    struct ConfirmDeletion {
        bool confirmed;
    };
    struct Select {
        QUuid id;
        bool on;
    };
    struct SelectAll {
        bool on;
    };
    struct BeginRename {
        QUuid id;
    };
    struct ExportPDF {
        QUuid id;
    };
    struct BatchProgress {
        qint64 completed;
    };
    struct BatchFinished {
        std::optional<QString> message;
    };
    /// For the parent; both mean the selected document.
    struct Delegate {
        struct NewCapture {
            DocumentCaptureKind kind;
        };
        struct OpenDocument {};
    };
    struct NewDocument {};
    struct CreateFromImages {};
    struct CreateFromHistory {};
    struct ConfirmHistory {};
    struct CancelHistory {};
    struct DeleteSelected {};
    struct CommitRename {};
    struct CancelRename {};
    struct ExportSelectedPDFs {};
    struct CancelBatch {};
    using Action = OneOf<Binding<State>, WorkspaceResponse, Export, ChosenImages, ToggleHistoryFrame, NewCapture,
                         TargetNewDocument, OpenDocument, DeleteDocument, Select, SelectAll, BeginRename, ExportPDF,
                         BatchFinished, Delegate::NewCapture, Delegate::OpenDocument, NewDocument, CreateFromImages,
                         CreateFromHistory, ConfirmHistory, CancelHistory, DeleteSelected, ConfirmDeletion,
                         CommitRename, CancelRename, ExportSelectedPDFs, BatchProgress, CancelBatch>;

    static Effect<Action> reduce(State& state, const Action& action);
};

} // namespace lumagrid
