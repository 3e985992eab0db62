#pragma once

#include <Contracts/ExportJobFeature.h>
#include <Contracts/WorkspaceFeatureState.h>
#include <Contracts/WorkspaceResponse.h>
#include <Flow/Store.h>

namespace lumagrid {

/// Runs an export of the current session from the request to its outcome, and keeps the preview of its guide.
struct ExportFeature {
    struct State : WorkspaceFeatureState {
        ExportSettings settings;
        ExportProgressState progress;
        /// The export that is being prepared or written.
        std::optional<QUuid> activeID;
        ExportFormat lastFormat = ExportFormat::zip;
        /// Where the export in progress goes, once that is known.
        QString destination;
        /// The folder in which the last export could not be written, for the user to choose another.
        std::optional<QString> refusedFolder;
        bool configurePDF = false;
        bool confirmOriginalZIP = false;
        std::optional<QUuid> previewRequestID;
        std::optional<QByteArray> pdfPreviewData;
        /// Of `pdfPreviewData`; 0 when that is no PDF.
        qint64 pdfPageCount = 0;
        qint64 previewPage = 0;
        /// The page around which the newest request has its images.
        qint64 previewCentre = 0;
        /// Why the last preview failed.
        std::optional<QString> message;
        ExportJob::State image, gif, mp4, pdf, zip;

        bool exporting() const { return activeID.has_value(); }
        /// Whether an export, here or elsewhere, or a capture run keeps another export from starting.
        bool isBusy() const { return exporting() || exportInProgress() || running(); }
    };

    struct ImageJob {
        ExportJob::Action action;
    };
    struct GIFJob {
        ExportJob::Action action;
    };
    struct MP4Job {
        ExportJob::Action action;
    };
    struct PDFJob {
        ExportJob::Action action;
    };
    struct ZIPJob {
        ExportJob::Action action;
    };
    /// Starts the export, unless the user must first confirm that their edits are left out.
    struct RequestExport {
        ExportFormat format;
    };
    struct StartExport {
        ExportFormat format;
        std::optional<QString> destination;
    };
    /// The user has said where the export goes, or cancelled the panel.
    struct DestinationChosen {
        QUuid id;
        std::optional<QString> destination;
    };
    struct Prepared {
        QUuid id;
        std::optional<PreparedExport> prepared;
    };
    struct PreparationFailed {
        QUuid id;
        QString message;
    };
    struct PDFPreviewResponse {
        QUuid id;
        QByteArray data;
        qint64 pageCount = 0;
    };
    struct PDFPreviewFailed {
        QUuid id;
        QString message;
    };
    struct NextPreviewPage {
        qint64 delta = 0;
    };
    struct CancelExport {};
    struct RefreshPDF {};
    struct ResetPDF {};
    using Action = OneOf<Binding<State>, WorkspaceResponse, ImageJob, GIFJob, MP4Job, PDFJob, ZIPJob, RequestExport,
                         StartExport, DestinationChosen, Prepared, PreparationFailed, PDFPreviewResponse,
                         PDFPreviewFailed, NextPreviewPage, CancelExport, RefreshPDF, ResetPDF>;

    static Effect<Action> reduce(State& state, const Action& action);
};

} // namespace lumagrid
