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

    const CaptureFrame frame{.filename = FrameFile::newName(format), .title = title, .source = source, .marks = marks};
    {
        const Promise<> listed;
        const auto letNextIn = qScopeGuard([&] { listed.resolve(); });
        const auto previous = std::exchange(m_lastAppend, listed);
        const Job<FrameFile> writing([=, path = fileURL(frame)](const std::stop_token& stop) {
            return FrameFile(path, image, stop, format, quality);
        });
        if (previous)
            co_await previous->wait();
        co_await addFrame(*target, frame, writing.wait());
    }
    // A frame that is in the history gets its export, even if the run is stopped meanwhile.
    if (preferences->autoExport && running && !actionRun)
        co_await uncancellable(autoExportFrame(image, frame));
}

QList<CaptureSession> SessionStore::sessionsWith(const CaptureFrame& frame, const QUuid& sessionID) const
{
    QList<CaptureSession> list = *sessions;
    CaptureSession* session = editById(list, sessionID);
    if (!session)
        throw noActiveSession();
    session->frames.append(frame);
    if (websiteActive && sessionID == websiteSessionID)
        sortByAddress(session->frames);
    session->updatedAt = Date::now();
    return list;
}

Task<> SessionStore::addFrame(QUuid sessionID, CaptureFrame frame, Task<FrameFile> writing)
{
    // The list is written beside the image, so that neither a long history nor a slow disk holds up the main thread.
    // That draft is of no use if something else changes the list meanwhile.
    const QList<CaptureSession> before = *sessions;
    QList<CaptureSession> after = sessionsWith(frame, sessionID);
    const Job<std::unique_ptr<ReplacementFile>> drafting([after, path = root + '/' + DataFolder::sessions] {
        auto draft = std::make_unique<ReplacementFile>(path);
        draft->write(json::encode(after));
        draft->flush();
        return draft;
    });
    FrameFile file = co_await writing;
    const auto draft = co_await drafting.wait();
    if (sessions->isSharedWith(before)) {
        m_folder.adopt(DataFolder::sessions, *draft);
    } else {
        after = sessionsWith(frame, sessionID);
        m_folder.write(DataFolder::sessions, json::encode(after));
    }
    file.keep();
    sessions = after;
    if (*selectedSession == sessionID) {
        selectedFrame = frame.id;
        exportSelection.edit().insert(frame.id);
    }
}

static QByteArray encodeForExport(const Image& image, Format format, qint64 quality)
{
    try {
        return ImageEncoding::encode(image, format, quality, PngEffort::fast);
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
    const Format format = settings.autoExportJPEG ? Format::jpeg : Format::png;
    const QString path = folder + '/' + uuidText(frame.id) + '.' + fileExtension(format);
    co_await background([=] {
        createFolder(folder);
        writeFile(path, encodeForExport(image, format, settings.jpegQuality), ReplacementFile::Leftover::listed);
    });
    lastExportURL = path;
    ++automaticExportRevision.edit();
}

Task<> SessionStore::chooseExportFolder()
{
    if (const auto folder = co_await dependency<Desktop>().chooseFolder({})) {
        // Refused now, or every export into it would fail later. One that is not there yet is made by the first.
        try {
            if (QFileInfo::exists(*folder))
                checkFolderIsWritable(*folder);
        } catch (const std::exception& failure) {
            error = QString("Exports cannot be saved in “%1”. %2 Choose another folder.").arg(*folder, failure.what());
            co_return;
        }
        preferences.edit().exportPath = *folder;
        persistPreferences();
    }
}

} // namespace lumagrid
