#include "SessionStore.h"

#include "FrameFile.h"

#include <Desktop/Desktop.h>
#include <Flow/Background.h>
#include <Lensbase/ImageEncoding.h>
#include <Pixelkern/CaptureError.h>
#include <Storage/Files.h>

#include <QScopeGuard>

namespace lumagrid {

using Format = Netprefs::Format;

static CaptureError noActiveSession()
{
    return CaptureError::invalid("No active session.");
}

Task<> SessionStore::append(Image image, QString title, QString source, QList<Mark> marks,
                            std::optional<double> jpegQuality, std::optional<qint64> webPQuality,
                            std::optional<QUuid> sessionID)
{
    const std::optional<QUuid> target = sessionID ? sessionID : activeID();
    if (!findById(*sessions, target))
        throw noActiveSession();
    const Format format = webPQuality ? Format::webp : jpegQuality ? Format::jpeg : Format::png;
    const qint64 quality = webPQuality.value_or(qRound64(jpegQuality.value_or(1) * 100));

    CaptureFrame frame{.title = title, .source = source, .marks = marks};
    {
        const Promise<> listed;
        const auto letNextIn = qScopeGuard([&] { listed.resolve(); });
        const auto previous = std::exchange(m_lastAppend, listed);
        const Job<FrameFile> writing(
            [=, root = root](const std::stop_token& stop) { return FrameFile(root, image, stop, format, quality); });
        if (previous)
            co_await previous->wait();
        FrameFile file = co_await writing.wait();
        frame = addFrame(*target, std::move(file), frame);
    }
    // A frame that is in the history gets its export, even if the run is stopped meanwhile.
    if (preferences->autoExport && running && !actionRun)
        co_await uncancellable(autoExportFrame(image, frame));
}

CaptureFrame SessionStore::addFrame(const QUuid& sessionID, FrameFile file, CaptureFrame frame)
{
    if (!findById(*sessions, sessionID))
        throw noActiveSession();
    frame.filename = file.name();
    const QList<CaptureSession> before = *sessions;
    stamp(sessionID)->frames.append(frame);
    try {
        save();
    } catch (...) {
        sessions = before;
        throw;
    }
    file.keep();
    if (*selectedSession == sessionID) {
        selectedFrame = frame.id;
        exportSelection.edit().insert(frame.id);
    }
    return frame;
}

static QByteArray encodeForExport(const Image& image, const WorkspacePreferences& preferences)
{
    try {
        const Format format = preferences.autoExportJPEG ? Format::jpeg : Format::png;
        return ImageEncoding::encode(image, format, preferences.jpegQuality, PngEffort::fast);
    } catch (const std::exception&) {
        throw CaptureError::invalid("Auto Export image encoding failed.");
    }
}

Task<> SessionStore::autoExportFrame(Image image, CaptureFrame frame)
{
    const WorkspacePreferences settings = *preferences;
    if (settings.exportPath.isEmpty())
        throw CaptureError::invalid("Choose an export folder in Settings before enabling Auto Export.");
    const QString folder = settings.exportPath + "/Lumagrid-" + (active() ? uuidText(active()->id) : "Capture");
    const QString path = folder + '/' + uuidText(frame.id) + (settings.autoExportJPEG ? ".jpg" : ".png");
    co_await background([=] {
        createFolder(folder);
        writeFile(path, encodeForExport(image, settings));
    });
    lastExportURL = path;
    ++automaticExportRevision.edit();
}

Task<> SessionStore::chooseExportFolder()
{
    if (const auto folder = co_await dependency<Desktop>().chooseFolder({})) {
        preferences.edit().exportPath = *folder;
        persistPreferences();
    }
}

} // namespace lumagrid
