#include "FilePanel.h"

#include <QImageReader>

namespace lumagrid {

QStringList FilePanel::imageExtensions()
{
    QStringList extensions;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        // Qt PDF, where installed, offers its documents as an image format.
        if (format != "pdf")
            extensions.append(format);
    }
    return extensions;
}

} // namespace lumagrid
