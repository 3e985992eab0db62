/*
 * Builds a capture history in memory and puts it on disk in two stages. Pictures are written while
 * captures are added, the session list and the preferences only when the object is destroyed. A
 * program that is to read the folder must therefore start after that.
 */
#include "StoredHistory.h"

#include <Imaging/Png.h>
#include <Pixelkern/WorkspacePreferences.h>
#include <Storage/Files.h>
#include <Storage/Json.h>

#include <QPainter>

namespace lumagrid {

static constexpr int picturesPerSession = 5;

/// A window on a coloured desktop.
static QImage picture(QSize size, qsizetype number)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(int(number * 47 % 360), 110, 210));
    QPainter painter(&image);
    // Drawing uses a grid of 64 by 40 that the painter stretches over the image, so the same
    // numbers serve every size.
    painter.setWindow(0, 0, 64, 40);
    painter.fillRect(10, 6, 44, 28, Qt::white);
    for (int line = 0; line < 5; ++line)
        painter.fillRect(14, 10 + 4 * line, 12 + int((number + line) * 7 % 24), 1, Qt::darkGray);
    return image;
}

StoredHistory::~StoredHistory()
{
    writeFile(m_folder + "/sessions.json", json::encode(m_sessions));
    writeFile(m_folder + "/preferences.json",
              json::encode(WorkspacePreferences{.maxSessions = 100, .exportPath = exportFolder(m_folder)}));
}

CaptureSession& StoredHistory::add(const QString& name, int frames, QSize size)
{
    CaptureSession session{.name = name, .outcome = CaptureOutcome::complete, .sourceLabel = name};
    // The first capture gets the start time and each later one lies a step further back, so the
    // list runs from newest to oldest.
    session.createdAt = m_start + -double(m_sessions.size());
    for (int index = 0; index < frames; ++index) {
        CaptureFrame frame{.title = name + ' ' + QString::number(index + 1)};
        if (index < picturesPerSession) {
            frame.filename = uuidText(frame.id) + ".png";
            writeFile(frame.pathIn(m_folder), encodePNG(picture(size, m_sessions.size() + index), PngEffort::fast));
        } else {
            // The frame at index 6 shares the file of index 1. The first five frames are in the
            // list by then, so the lookup stays in range.
            frame.filename = session.frames.at(index % picturesPerSession).filename;
        }
        session.frames.append(frame);
    }
    return m_sessions.emplaceBack(session);
}

CaptureSession& StoredHistory::addDocument(const QString& name, int pages)
{
    CaptureSession& document = add(name, pages);
    document.isDocument = true;
    return document;
}

} // namespace lumagrid
