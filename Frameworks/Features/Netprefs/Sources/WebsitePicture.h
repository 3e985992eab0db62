#pragma once

#include <Flow/Task.h>
#include <Imaging/Image.h>

#include <QWidget>

namespace lumagrid {

/// A preview image fitted into the widget; it is decoded and scaled on a worker.
class WebsitePicture : public QWidget {
public:
    explicit WebsitePicture(std::function<void()> onOpen = {});

    /// Data that is no image shows as none.
    void setData(const std::optional<QByteArray>& data);
    bool hasImage() const { return !m_image.isNull(); }

    int heightForWidth(int width) const override;

private:
    void paintEvent(QPaintEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    Task<> prepare(QSize pixels);

    std::function<void()> m_onOpen;
    QByteArray m_data;
    Image m_image;
    QImage m_shown;
    TaskHandle m_preparing;
    TaskScope m_tasks;
};

} // namespace lumagrid
