#include "TextRecognizer.h"

#include "OpenMP.h"
#include "PrintedPage.h"

#include <Storage/Error.h>

#include <climits>
#include <mutex>
#include <numeric>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

namespace lumagrid {

namespace {

using Engine = std::unique_ptr<tesseract::TessBaseAPI>;

Engine makeEngine()
{
    auto engine = std::make_unique<tesseract::TessBaseAPI>();
    // This one is common to all engines.
    static std::once_flag silenced;
    std::call_once(silenced, [&] { engine->SetVariable("debug_file", "/dev/null"); });
    if (engine->Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY) != 0)
        throw Error("Text recognition needs Tesseract’s English data. Install tesseract-ocr-eng.");
    // A screen is scattered labels rather than paragraphs, and `printedPage` leaves no light text.
    engine->SetPageSegMode(tesseract::PSM_SPARSE_TEXT);
    engine->SetVariable("tessedit_do_invert", "0");
    return engine;
}

QRect boundsOf(const tesseract::ResultIterator& position, tesseract::PageIteratorLevel level)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    position.BoundingBox(level, &left, &top, &right, &bottom);
    return {left, top, right - left, bottom - top};
}

/// Tesseract holds four bytes for each pixel that it reads at once (its copy, the thresholds, the binary page and a
/// projection of it), so it reads a large page in bands of about a 1080p screen: 64 rows of the widest page.
constexpr qint64 bandPixels = 64 * 32000;

/// Where the bands of a page end: in the row with the least ink of the last quarter of each, which lies between two
/// lines of text wherever there are lines.
std::vector<int> bandEnds(const QImage& page)
{
    const int rows = int(bandPixels / page.width());
    std::vector<int> ends;
    for (int top = 0; top + rows < page.height(); top = ends.back()) {
        int end = top + rows;
        for (int y = end - 1, least = INT_MAX; y >= top + rows * 3 / 4 && least > 0; --y) {
            const uchar* row = page.constScanLine(y);
            const int ink =
                std::accumulate(row, row + page.width(), 0, [](int sum, uchar grey) { return sum + 255 - grey; });
            if (ink < least) {
                least = ink;
                end = y;
            }
        }
        ends.push_back(end);
    }
    ends.push_back(page.height());
    return ends;
}

/// The words of the band that begins in row `top` of `page`.
QList<RecognizedWord> wordsFound(tesseract::TessBaseAPI& engine, int top, QSizeF page)
{
    QList<RecognizedWord> words;
    const std::unique_ptr<tesseract::ResultIterator> position(engine.GetIterator());
    for (bool more = bool(position); more; more = position->Next(tesseract::RIL_WORD)) {
        const std::unique_ptr<char[]> found(position->GetUTF8Text(tesseract::RIL_WORD));
        const QString text = QString::fromUtf8(found.get()).trimmed();
        if (text.isEmpty())
            continue;
        const QRect word = boundsOf(*position, tesseract::RIL_WORD).translated(0, top);
        const QRect line = boundsOf(*position, tesseract::RIL_TEXTLINE).translated(0, top);
        words.append({text,
                      QRectF(word.x() / page.width(), line.y() / page.height(), word.width() / page.width(),
                             line.height() / page.height())});
    }
    return words;
}

} // namespace

/// An engine serves one thread at a time and is slow to start, so those that are idle wait here.
class TextRecognizer::Engines {
public:
    Engine take()
    {
        if (const std::lock_guard lock(m_mutex); !m_idle.empty()) {
            Engine engine = std::move(m_idle.back());
            m_idle.pop_back();
            return engine;
        }
        return makeEngine();
    }

    void putBack(Engine engine)
    {
        engine->Clear();
        const std::lock_guard lock(m_mutex);
        m_idle.push_back(std::move(engine));
    }

private:
    std::mutex m_mutex;
    std::vector<Engine> m_idle;
};

TextRecognizer::TextRecognizer() : m_engines(std::make_unique<Engines>()) {}

TextRecognizer::~TextRecognizer() = default;

QList<RecognizedWord> TextRecognizer::words(QImage image, const std::stop_token& stop) const
{
    stayOnThisThread();
    QImage page = printedPage(std::move(image));
    if (stop.stop_requested())
        return {};
    Engine engine = m_engines->take();
    tesseract::ETEXT_DESC monitor;
    monitor.cancel_this = const_cast<std::stop_token*>(&stop);
    monitor.cancel = [](void* token, int) { return static_cast<std::stop_token*>(token)->stop_requested(); };
    QList<RecognizedWord> words;
    for (int top = 0; const int end : bandEnds(page)) {
        engine->SetImage(page.constScanLine(top), page.width(), end - top, 1, int(page.bytesPerLine()));
        engine->SetSourceResolution(150);
        const bool recognized = !stop.stop_requested() && engine->Recognize(&monitor) == 0;
        if (stop.stop_requested())
            return {};
        if (!recognized)
            throw Error("Text recognition failed.");
        words += wordsFound(*engine, std::exchange(top, end), page.size());
    }
    m_engines->putBack(std::move(engine));
    return words;
}

qint64 TextRecognizer::workingBytes(QSize size)
{
    // Measured with heaptrack, as are the four bytes of a band's pixel: an engine with its network and results holds
    // up to 23 MB. The greys of the image come while it is still held, and the page once it is gone.
    constexpr qint64 engineBytes = 24'000'000;
    const qint64 pixels = qint64(size.width()) * size.height(), page = printedPixelsAtMost(size);
    return std::max(pixels, page + 4 * std::min(page, bandPixels) + engineBytes - 4 * pixels);
}

} // namespace lumagrid
