#include "SessionStore.h"

#include "ClicktrailRecorder.h"

#include <Flow/Clock.h>

namespace lumagrid {

void SessionStore::prepareActionRun()
{
    persistActionSettings();
    if (CaptureSession* document = editById(sessions.edit(), *selectedSession)) {
        document->origin = CaptureSession::clicktrailOrigin;
        persist();
    }
    capture.includeOwnPanels = actionSettings->includeToolbar;
    actionRecorder = std::make_shared<ClicktrailRecorder>(*this, *actionSettings);
}

Task<> SessionStore::recordClicks(std::shared_ptr<ClicktrailRecorder> recorder, qint64 seconds)
{
    capture.focusTarget();
    for (qint64 remaining = seconds; remaining > 0; --remaining) {
        status = QString("Starting in %1…").arg(remaining);
        co_await sleepFor(1);
    }
    co_await recorder->record();
}

void SessionStore::captureNow()
{
    if (isActionRun() && actionRecorder)
        actionRecorder->captureNow();
}

void SessionStore::selectRecordedDocument(const CaptureSession& document)
{
    finishedActionDocument = document.id;
    if (*selectedSession != document.id)
        exportSelection = document.frameIDs();
    selectedSession = document.id;
    if (!findById(document.frames, *selectedFrame))
        selectedFrame = document.frames.first().id;
}

void SessionStore::finishActionRun(const QUuid& documentID)
{
    const CaptureSession* document = findById(*sessions, documentID);
    if (document && document->frames.isEmpty())
        return deleteSession(documentID);
    if (!document || document->originalCaptureID)
        return;

    // The history gets the plain screenshots; the markers stay with the document.
    CaptureSession copy{.name = document->name,
                        .outcome = document->outcome,
                        .origin = CaptureSession::clicktrailOrigin,
                        .createdAt = document->createdAt};
    for (const CaptureFrame& frame : document->frames) {
        copy.frames.append(
            {.filename = frame.filename, .title = frame.title, .source = frame.source, .createdAt = frame.createdAt});
    }
    const qsizetype index = indexById(*sessions, documentID);
    sessions.edit()[index].originalCaptureID = copy.id;
    sessions.edit().insert(index + 1, copy);
    persist();
    enforceHistoryLimit();
}

void SessionStore::deleteClicktrailWork(const QUuid& id)
{
    if (const CaptureSession* document = findById(*sessions, id); document && document->originalCaptureID)
        deleteSession(*document->originalCaptureID);
    deleteSession(id);
}

} // namespace lumagrid
