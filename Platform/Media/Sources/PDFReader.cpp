/*
 * Loads a PDF through Qt from a file or from bytes in memory, then measures its pages and draws
 * them. Both factories end in the one constructor, which either yields a loaded document or
 * throws. Copies of a reader share that document, and its mutex is held while a page is measured
 * or rendered. Loading is guarded by a second mutex, common to all documents.
 */
#include "PDFReader.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfDocument>

#include <mutex>

namespace lumagrid {

namespace {

// PDFium keeps its last error in one place for all documents, and Qt lets go of its own lock before it asks.
std::mutex loading;

[[noreturn]] void refuse()
{
    throw Error("The file is not a readable PDF.");
}

} // namespace

// Members go in reverse order, so the PDF is destroyed before the device it reads from.
struct PDFReader::Document {
    std::unique_ptr<QIODevice> device;
    QPdfDocument pdf{nullptr};
    std::mutex mutex;
};

PDFReader::PDFReader(std::unique_ptr<QIODevice> device) : m_document(new Document{std::move(device)})
{
    QPdfDocument& pdf = m_document->pdf;
    if (!m_document->device->open(QIODevice::ReadOnly))
        refuse();
    const std::lock_guard lock(loading);
    pdf.load(m_document->device.get());
    if (pdf.status() != QPdfDocument::Status::Ready) {
        if (pdf.error() == QPdfDocument::Error::IncorrectPassword
            || pdf.error() == QPdfDocument::Error::UnsupportedSecurityScheme)
            throw LockedPDFError();
        refuse();
    }
    // Objects that belong to no thread may be destroyed on any.
    pdf.moveToThread(nullptr);
    m_document->device->moveToThread(nullptr);
}

PDFReader PDFReader::fromFile(const QString& path)
{
    // Opening a named pipe would wait for ever.
    if (!QFileInfo(path).isFile())
        refuse();
    return PDFReader(std::make_unique<QFile>(path));
}

PDFReader PDFReader::fromBytes(const QByteArray& bytes)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    return PDFReader(std::move(buffer));
}

int PDFReader::pageCount() const
{
    return m_document->pdf.pageCount();
}

std::optional<QSizeF> PDFReader::pageSize(int page) const
{
    const std::lock_guard lock(m_document->mutex);
    if (page < 0 || page >= pageCount())
        return std::nullopt;
    const QSizeF size = m_document->pdf.pagePointSize(page);
    // A default QSizeF is -1 by -1, which no real page measures, so it can stand for a failed
    // reading.
    return size == QSizeF() ? std::nullopt : std::optional(size);
}

QImage PDFReader::render(int page, QSize size) const
{
    QPdfDocumentRenderOptions options;
    options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
    QImage ink;
    // A bad page number or an empty size leaves `ink` null and so ends in the same error as a
    // failed rendering. The lock ends with this statement, and the painting below runs without it.
    if (const std::lock_guard lock(m_document->mutex); page >= 0 && page < pageCount() && !size.isEmpty())
        ink = m_document->pdf.render(page, size, options);
    if (ink.isNull())
        throw Error("Could not render the PDF page.");

    QImage paper(size, QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter(&paper).drawImage(0, 0, ink);
    return paper;
}

} // namespace lumagrid
