#pragma once

#include <Imaging/Image.h>

#include <QStringList>

namespace lumagrid {

/// The pages that image and PDF files give, up to the first file that cannot be read.
struct ImportPlan {
    struct Page {
        /// Not decoded yet; asking for its pixels may still fail.
        Image image;
        QString title;
        QString source;
    };

    QList<Page> pages;
    /// Why the pages end before the files do.
    std::optional<QString> failure;

    /// Opens every file, so belongs on a worker.
    static ImportPlan of(const QStringList& files);
};

} // namespace lumagrid
