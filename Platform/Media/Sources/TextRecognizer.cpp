#include "TextRecognizer.h"

#include "OpenMP.h"
#include "PrintedPage.h"

#include <Storage/Error.h>

#include <mutex>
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

QList<RecognizedWord> wordsFound(tesseract::TessBaseAPI& engine, QSizeF page)
{
    QList<RecognizedWord> words;
    const std::unique_ptr<tesseract::ResultIterator> position(engine.GetIterator());
    for (bool more = bool(position); more; more = position->Next(tesseract::RIL_WORD)) {
        const std::unique_ptr<char[]> found(position->GetUTF8Text(tesseract::RIL_WORD));
        const QString text = QString::fromUtf8(found.get()).trimmed();
        if (text.isEmpty())
            continue;
        const QRect word = boundsOf(*position, tesseract::RIL_WORD);
        const QRect line = boundsOf(*position, tesseract::RIL_TEXTLINE);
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
    engine->SetImage(page.constBits(), page.width(), page.height(), 1, int(page.bytesPerLine()));
    engine->SetSourceResolution(150);
    // Tesseract reads its own copy.
    const QSize pageSize = std::exchange(page, {}).size();

    tesseract::ETEXT_DESC monitor;
    monitor.cancel_this = const_cast<std::stop_token*>(&stop);
    monitor.cancel = [](void* token, int) { return static_cast<std::stop_token*>(token)->stop_requested(); };
    const bool recognized = !stop.stop_requested() && engine->Recognize(&monitor) == 0;
    if (stop.stop_requested())
        return {};
    if (!recognized)
        throw Error("Text recognition failed.");

    QList<RecognizedWord> words = wordsFound(*engine, pageSize);
    m_engines->putBack(std::move(engine));
    return words;
}

qint64 TextRecognizer::workingBytes(QSize size)
{
    // Measured with heaptrack: Tesseract holds four bytes for each pixel of the page it reads (its copy, the
    // thresholds, the binary page and a projection of it), and an engine with its network and results up to 20 MB.
    // The page's greys come while the image is still held, and it is let go before Tesseract starts.
    constexpr qint64 bytesPerReadPixel = 4, engineBytes = 24'000'000;
    const qint64 pixels = qint64(size.width()) * size.height();
    return std::max(pixels, bytesPerReadPixel * printedPixelsAtMost(size) + engineBytes - 4 * pixels);
}

} // namespace lumagrid
