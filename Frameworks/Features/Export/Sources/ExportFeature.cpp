/*
 * Reduces export actions to state changes and effects. A request leads to StartExport, which draws
 * a fresh id; DestinationChosen and Prepared carry that id onward until the prepared export
 * reaches one of the child jobs, whose Finished action ends the run. `activeID` ties these steps
 * together: an answer from choosing or preparing whose id no longer matches is dropped, so a
 * cancelled run cannot alter the next one. The PDF preview goes its own way beside this, with a
 * separate request id and cancel key.
 */
#include "ExportFeature.h"

#include "ExportClient.h"
#include "FrameRendering.h"

#include <Flow/Background.h>

#include <Loopout/LoopoutFeature.h>
#include <Media/PDFReader.h>
#include <Moviemint/MoviemintFeature.h>
#include <Packout/PackoutFeature.h>
#include <Paperout/DocumentPDFPreview.h>
#include <Paperout/PaperoutFeature.h>
#include <QFileInfo>
#include <Statehold/WorkspaceEffects.h>
#include <Stillout/StilloutFeature.h>
#include <Storage/Files.h>

namespace lumagrid {

namespace {

// Separate keys, so that cancelling an export leaves a preview request alone. Choosing and
// preparing share one, as the second follows the first.
enum class CancelID { prepare, preview };

constexpr const char* cancelledStatus = "Export cancelled";

// Data that the reader refuses counts as 0 pages instead of failing the preview.
qint64 pageCount(const QByteArray& pdf)
try {
    return PDFReader::fromBytes(pdf).pageCount();
} catch (const Error&) {
    return 0;
}

// One overload for each action. The using-declaration keeps the base's overloads visible, which
// those declared here would otherwise hide.
struct Reducer : WorkspaceReducer<ExportFeature> {
    using WorkspaceReducer::reduce;

    // Applied first, so the edit that sets `configurePDF` already asks for a preview, and the one
    // that clears it does not.
    Effect<Action> reduce(State& state, const Binding<State>& binding) const
    {
        binding.apply(state);
        return state.configurePDF ? Effect<Action>::send(RefreshPDF{}) : Effect<Action>();
    }

    // The five job overloads differ only in the child feature and its slot in the state; reduceJob
    // does the rest.
    Effect<Action> reduce(State& state, const ImageJob& job) const
    {
        return reduceJob<StilloutFeature>(state, state.image, job);
    }
    Effect<Action> reduce(State& state, const GIFJob& job) const
    {
        return reduceJob<LoopoutFeature>(state, state.gif, job);
    }
    Effect<Action> reduce(State& state, const MP4Job& job) const
    {
        return reduceJob<MoviemintFeature>(state, state.mp4, job);
    }
    Effect<Action> reduce(State& state, const PDFJob& job) const
    {
        return reduceJob<PaperoutFeature>(state, state.pdf, job);
    }
    Effect<Action> reduce(State& state, const ZIPJob& job) const
    {
        return reduceJob<PackoutFeature>(state, state.zip, job);
    }

    // When edits would be left out this only raises the flag; the export then waits for the
    // StartExport that the alert sends.
    Effect<Action> reduce(State& state, const RequestExport& action) const
    {
        if (state.isBusy())
            return {};
        if (!leavesOutEdits(state, action.format))
            return Effect<Action>::send(StartExport{action.format});
        state.confirmOriginalZIP = true;
        return {};
    }

    // Checks again whether the state is busy, since the alert sends this without a new
    // RequestExport and something else may have begun meanwhile.
    Effect<Action> reduce(State& state, const StartExport& action) const
    {
        if (state.isBusy())
            return {};
        const QUuid id = QUuid::createUuid();
        state.activeID = id;
        state.lastFormat = action.format;
        state.setExportInProgress(true);
        state.confirmOriginalZIP = false;
        state.destination.clear();
        state.refusedFolder.reset();
        // Nothing is being made while the panel asks where to put it.
        state.progress = {std::nullopt, 0, frameCount(state)};
        // A destination given in advance skips the panel but takes the same path from there on.
        if (action.destination)
            return Effect<Action>::send(DestinationChosen{id, action.destination});

        // The task outlives this call, so it captures copies and not the state. An exception
        // becomes PreparationFailed, without which the run would stay active and keep the lock.
        const auto choose = [id, format = action.format, workspace = state.workspace()](Send<Action> send) -> Task<> {
            try {
                send(DestinationChosen{id, co_await dependency<ExportClient>().destination(format, workspace)});
            } catch (const std::exception& error) {
                send(PreparationFailed{id, error.what()});
            }
        };
        return Effect<Action>::run(choose).cancellable(CancelID::prepare);
    }

    Effect<Action> reduce(State& state, const DestinationChosen& action) const
    {
        if (state.activeID != action.id)
            return {};
        // A cancelled panel ends the run without a status or an error.
        if (!action.destination) {
            becomeIdle(state);
            return {};
        }
        // From here on the views show progress, as they go by this format.
        state.progress.format = state.lastFormat;
        state.destination = *action.destination;
        const auto prepare = [id = action.id, format = state.lastFormat, destination = action.destination,
                              workspace = state.workspace(), settings = state.settings](Send<Action> send) -> Task<> {
            try {
                const auto& client = dependency<ExportClient>();
                send(Prepared{id, co_await client.prepare(id, format, workspace, settings, destination)});
            } catch (const std::exception& error) {
                send(PreparationFailed{id, error.what()});
            }
        };
        return Effect<Action>::run(prepare).cancellable(CancelID::prepare);
    }

    Effect<Action> reduce(State& state, const Prepared& action) const
    {
        if (state.activeID != action.id)
            return {};
        if (action.prepared)
            return Effect<Action>::send(startOfJob(action.id, *action.prepared));
        becomeIdle(state);
        return {};
    }

    // A failure of an earlier run is ignored: it must neither show its error nor free the lock
    // that the present run holds.
    Effect<Action> reduce(State& state, const PreparationFailed& action) const
    {
        if (state.activeID == action.id) {
            becomeIdle(state);
            state.setError(action.message);
        }
        return {};
    }

    Effect<Action> reduce(State& state, const CancelExport&) const
    {
        // Late, or from another view, it would report a cancel and free the lock of another view's export.
        if (!state.exporting())
            return {};
        // Clearing the id first means that a job's late Finished no longer reaches finish, so the
        // status is set here. Cancel goes to all five jobs, which saves finding out which one is
        // running.
        becomeIdle(state);
        state.setStatus(cancelledStatus);
        const ExportJob::Cancel cancel;
        auto effect = Effect<Action>::cancel(CancelID::prepare);
        for (const Action& job :
             {Action(ImageJob{cancel}), {GIFJob{cancel}}, {MP4Job{cancel}}, {PDFJob{cancel}}, {ZIPJob{cancel}}})
            effect = effect.with(Effect<Action>::send(job));
        return effect;
    }

    // The new id makes answers to earlier requests stale. The centre is noted so that
    // NextPreviewPage can tell how far the reader has moved from it.
    Effect<Action> reduce(State& state, const RefreshPDF&) const
    {
        const QUuid id = QUuid::createUuid();
        state.previewRequestID = id;
        state.previewCentre = state.previewPage;
        const auto preview = [id, workspace = state.workspace(), settings = state.settings,
                              page = state.previewPage](Send<Action> send) -> Task<> {
            try {
                const QByteArray pdf = co_await dependency<ExportClient>().previewPDF(workspace, settings, page);
                // On a worker: the reader does one thing at a time, and may be rendering the page on screen.
                send(PDFPreviewResponse{id, pdf, co_await background([pdf] { return pageCount(pdf); })});
            } catch (const std::exception& error) {
                send(PDFPreviewFailed{id, error.what()});
            }
        };
        return Effect<Action>::run(preview).cancellable(CancelID::preview);
    }

    Effect<Action> reduce(State& state, const PDFPreviewResponse& action) const
    {
        if (state.previewRequestID == action.id) {
            state.pdfPreviewData = action.data;
            state.pdfPageCount = action.pageCount;
            state.message.reset();
            // Comes after the new page count, because the new PDF may be shorter: a reader on page
            // 7 of what are now 5 pages lands on 4.
            showPage(state, state.previewPage);
        }
        return {};
    }

    Effect<Action> reduce(State& state, const PDFPreviewFailed& action) const
    {
        if (state.previewRequestID == action.id) {
            state.pdfPreviewData.reset();
            state.pdfPageCount = 0;
            state.message = action.message;
        }
        return {};
    }

    // With a reach of 10 and images centred on page 4, page 9 is still near enough, while page 10
    // sends a new request. A PDF with no more pages than the reach never needs one.
    Effect<Action> reduce(State& state, const NextPreviewPage& action) const
    {
        showPage(state, state.previewPage + action.delta);
        // Halfway to the edge of the images, so that the next ones are there before the reader is.
        const bool needsImages = state.pdfPageCount > DocumentPDFPreview::reach
            && std::abs(state.previewPage - state.previewCentre) > DocumentPDFPreview::reach / 2;
        return needsImages ? Effect<Action>::send(RefreshPDF{}) : Effect<Action>();
    }

    Effect<Action> reduce(State& state, const ResetPDF&) const
    {
        state.settings.pdfOptions = {};
        // Captions are kept outside `pdfOptions`, so resetting those alone would miss them.
        state.settings.captions = true;
        return Effect<Action>::send(RefreshPDF{});
    }

private:
    // The child reduces its action first, and its effect is wrapped as `Case` to come back to the
    // same job. Progress and Finished are then read here as well, but count only for the active
    // export.
    template <class Job, class Case>
    static Effect<Action> reduceJob(State& state, ExportJob::State& job, const Case& child)
    {
        const Effect<Action> effect = Job::reduce(job, child.action).template as<Case>();
        const auto* progress = child.action.template as<ExportJob::Progress>();
        // Progress never runs backwards or past the total: at 5 of 8, a late 3 stays 5 and a 9
        // becomes 8. StartExport sets 0 and a total of at least 0, which gives std::clamp the
        // ordered bounds it requires.
        if (progress && state.activeID == progress->id)
            state.progress.completed = std::clamp(progress->count, state.progress.completed, state.progress.total);
        const auto* finished = child.action.template as<ExportJob::Finished>();
        return finished && state.activeID == finished->id ? effect.with(finish(state, finished->outcome)) : effect;
    }

    static Action startOfJob(const QUuid& id, const PreparedExport& prepared)
    {
        const ExportJob::Start start{prepared};
        switch (info(prepared.format).job) {
        case ExportJobKind::images: return ImageJob{start};
        case ExportJobKind::gif: return GIFJob{start};
        case ExportJobKind::mp4: return MP4Job{start};
        case ExportJobKind::pdf: return PDFJob{start};
        case ExportJobKind::zip: return ZIPJob{start};
        }
        // Reached only by a job kind outside the cases above; it ends the run through the usual
        // failure path.
        return PreparationFailed{id, "Unsupported export format."};
    }

    // Frees the lock before anything is reported. `lastFormat` and `destination` survive
    // becomeIdle, and the messages below rely on that. An outcome that is neither success nor
    // failure counts as a cancel.
    static Effect<Action> finish(State& state, const ExportOutcome& outcome)
    {
        becomeIdle(state);
        if (const auto* success = std::get_if<ExportOutcome::Success>(&outcome.value)) {
            state.setLastExportURL(success->destination);
            state.setStatus("Exported " + rawValue(state.lastFormat));
            state.configurePDF = false;
            return Effect<Action>::perform([path = success->destination] { dependency<ExportClient>().reveal(path); });
        }
        if (const auto* failure = std::get_if<ExportOutcome::Failure>(&outcome.value)) {
            // "Permission denied" alone leaves the reader to guess where.
            const QString folder = QFileInfo(state.destination).absolutePath();
            // Tests the folder only after the failure, to learn whether it is to blame; for
            // /a/b.zip that is /a. Only if the check throws is the folder named and kept for the
            // user to replace. The job's own message is shown either way.
            try {
                checkFolderIsWritable(folder);
                state.setError(failure->message);
            } catch (const std::exception&) {
                state.refusedFolder = folder;
                state.setError(QString("The export could not be saved in “%1”. %2").arg(folder, failure->message));
            }
        } else
            state.setStatus(cancelledStatus);
        return {};
    }

    // The common end of a run, however it went. It releases the export lock unconditionally, so
    // callers first make sure that the run is theirs.
    static void becomeIdle(State& state)
    {
        state.activeID.reset();
        state.setExportInProgress(false);
        state.progress.format.reset();
    }

    // Marks or a crop on a frame that is not selected do not matter, since that frame is not
    // exported.
    static bool leavesOutEdits(const State& state, ExportFormat format)
    {
        const CaptureSession* session = state.current();
        const auto isEdited = [](const CaptureFrame& frame) { return !frame.marks.isEmpty() || frame.crop; };
        return session && takesOriginals(format, *session)
            && std::ranges::any_of(selectedFrames(*session, state.exportSelection()), isEdited);
    }

    // A document counts all its frames, whatever is selected. The result is the total that
    // progress is measured against.
    static qint64 frameCount(const State& state)
    {
        const CaptureSession* session = state.current();
        if (!session)
            return 0;
        return (session->isDocument == true ? session->frames : selectedFrames(*session, state.exportSelection()))
            .size();
    }

    // The upper bound must be applied first: with 0 pages it gives -1, which the outer max lifts
    // to 0. With 5 pages, 7 becomes 4 and -1 becomes 0.
    static void showPage(State& state, qint64 page)
    {
        state.previewPage = std::max<qint64>(0, std::min(page, state.pdfPageCount - 1));
    }
};

} // namespace

Effect<ExportFeature::Action> ExportFeature::reduce(State& state, const Action& action)
{
    return dispatch(Reducer(), state, action);
}

} // namespace lumagrid
