// Reads any bytes as each stored record and as a pasted annotation. Whatever reads must write, and what we wrote must
// read back and write again to the same bytes, or each save would change the file; a pasted annotation must draw
// without hanging or crashing.
#include <Pixelkern/CapturePreset.h>
#include <Pixelkern/CaptureSession.h>
#include <Pixelkern/ClicktrailSettings.h>
#include <Pixelkern/Mark.h>
#include <Pixelkern/SavedWebsiteRun.h>
#include <Pixelkern/WorkspacePreferences.h>
#include <Statehold/MarkRenderer.h>
#include <Storage/Json.h>

#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

using namespace lumagrid;

namespace {

template <class Record> std::optional<Record> roundTrip(QByteArrayView bytes)
{
    std::optional<Record> first;
    try {
        first = json::decode<Record>(bytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const QByteArray written = json::encode(*first);
    if (json::encode(json::decode<Record>(written)) != written) {
        std::fprintf(stderr, "Read back differently: %s\n", written.constData());
        std::abort();
    }
    return first;
}

void drawPasted(const Mark& mark)
{
    // The clipboard's own filter: bounds far beyond a page are no annotation.
    for (double share : {mark.x, mark.y, mark.width, mark.height})
        if (!(std::abs(share) <= 100))
            return;
    QImage page(64, 48, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    MarkRenderer::drawAll(painter, {mark}, page, page.rect(), page.size());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 6) {
    case 0: roundTrip<QList<CaptureSession>>(bytes); break;
    case 1: roundTrip<WorkspacePreferences>(bytes); break;
    case 2: roundTrip<QList<CapturePreset>>(bytes); break;
    case 3: roundTrip<SavedWebsiteRun>(bytes); break;
    case 4: roundTrip<ClicktrailSettings>(bytes); break;
    case 5:
        if (const auto mark = roundTrip<Mark>(bytes))
            drawPasted(*mark);
        break;
    }
    return 0;
}

// Fontconfig keeps its cache for the life of the process.
extern "C" const char* __lsan_default_suppressions() // NOLINT(bugprone-reserved-identifier)
{
    return "leak:libfontconfig\n";
}
