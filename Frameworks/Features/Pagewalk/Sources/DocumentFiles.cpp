/*
 * Supplies the file chooser and the page copying as replaceable functions, with a live pair and a
 * test pair that does nothing.
 */
#include "DocumentFiles.h"

#include <Desktop/Desktop.h>
#include <Flow/Background.h>
#include <Imaging/Png.h>
#include <Statehold/Exporter.h>
#include <Stylekit/Localization.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace lumagrid {

static Task<QStringList> chooseImageFiles()
{
    return dependency<Desktop>().chooseFiles(
        {.prompt = tr("Upload images"), .extensions = FilePanel::imageExtensions()});
}

static Task<> copyRenderedPage(WorkspaceSnapshot workspace, CaptureFrame page)
{
    // The image is looked up before the work is handed over, and the task holds its own copies. A
    // missing image and a failed rendering both end as empty data, which leaves the clipboard
    // untouched.
    const QByteArray png = co_await background([image = workspace.image(page), page] {
        try {
            return image ? encodePNG(Exporter::rendered(*image, page, false).pixels()) : QByteArray();
        } catch (const std::exception&) {
            return QByteArray();
        }
    });
    if (png.isEmpty())
        co_return;
    // The clipboard takes ownership, so this is not deleted here.
    auto* content = new QMimeData;
    content->setData("image/png", png);
    QGuiApplication::clipboard()->setMimeData(content);
}

DocumentFiles DocumentFiles::liveValue()
{
    return {chooseImageFiles, copyRenderedPage};
}

DocumentFiles DocumentFiles::testValue()
{
    return {[] { return ready(QStringList()); }, [](WorkspaceSnapshot, CaptureFrame) -> Task<> { co_return; }};
}

} // namespace lumagrid
