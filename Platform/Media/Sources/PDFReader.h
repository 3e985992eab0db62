#pragma once

#include <Storage/Error.h>

#include <QImage>

#include <memory>
#include <optional>

namespace lumagrid {

/// The refusal of a PDF that needs a password.
struct LockedPDFError : Error {
    LockedPDFError() : Error("The PDF is locked.") {}
};

/// A cheap handle on an open PDF. Safe on any thread; opening and rendering belong on a worker.
class PDFReader {
public:
    /// Both throw `LockedPDFError`, or a plain `Error` for what is missing, broken or no PDF.
    static PDFReader fromFile(const QString& path);
    static PDFReader fromBytes(const QByteArray& bytes);

    int pageCount() const;
    /// In points, as the page is shown; nothing when there is no such page or it cannot be read. Pages count from 0.
    std::optional<QSizeF> pageSize(int page) const;
    /// The page with its annotations, on white, stretched to `size` pixels. Throws `Error` when that fails.
    QImage render(int page, QSize size) const;

private:
    struct Document;
    explicit PDFReader(std::unique_ptr<QIODevice> device);

    std::shared_ptr<Document> m_document;
};

} // namespace lumagrid
