/*
 * Writes a mark to the clipboard as JSON and reads it back; exceptions end here, so a failed copy
 * is silent and a failed paste gives nothing.
 */
#include "AnnotationClipboard.h"

#include <Storage/Json.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace lumagrid {

static void copyMark(const Mark& mark)
try {
    auto content = std::make_unique<QMimeData>();
    content->setData(AnnotationClipboard::format, json::encode(mark));
    // The clipboard takes ownership, hence release(). Encoding comes first, so an exception there
    // leaves the old content in place.
    QGuiApplication::clipboard()->setMimeData(content.release());
} catch (const std::exception&) {
    return;
}

static std::optional<Mark> pasteMark()
try {
    const QMimeData* content = QGuiApplication::clipboard()->mimeData();
    const auto mark = json::decode<Mark>(content ? content->data(AnnotationClipboard::format) : QByteArray());
    // Any program can write this format, and bounds far beyond a page are no annotation.
    const auto isNearPage = [](double share) { return std::abs(share) <= 100; };
    // Negative values pass down to -100. A NaN is refused as well, since comparing it gives false.
    if (std::ranges::all_of(std::array{mark.x, mark.y, mark.width, mark.height}, isNearPage))
        return mark;
    return std::nullopt;
} catch (const std::exception&) {
    return std::nullopt;
}

AnnotationClipboard AnnotationClipboard::liveValue()
{
    return {copyMark, pasteMark};
}

AnnotationClipboard AnnotationClipboard::testValue()
{
    return {[](const Mark&) {}, [] { return std::nullopt; }};
}

} // namespace lumagrid
