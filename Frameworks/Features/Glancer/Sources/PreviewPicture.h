#pragma once

#include "ScreenshotImagesClient.h"

#include <QWidget>

namespace lumagrid {

/// One image fitted into the space on offer, or the notice that it is missing.
class PreviewPicture : public QWidget {
public:
    PreviewPicture();
    void setImage(const QList<ScreenshotBytes>& images, qint64 index);

private:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override { reload(); }
    void reload();
    Task<> load();

    QList<ScreenshotBytes> m_images;
    qint64 m_index = -1;
    bool m_stale = false;
    QImage m_picture;
    QWidget* m_notice;
    TaskScope m_tasks;
};

} // namespace lumagrid
