#pragma once

#include <Flow/Task.h>

#include <QWidget>

namespace lumagrid {

/// One page of a PDF as a sheet of paper, rendered on a worker. The last page stays until the next is ready, and a
/// spinner turns while there is none.
class PDFPageView : public QWidget {
public:
    PDFPageView();
    /// Empty data shows no page.
    void setPage(const QByteArray& pdf, qint64 page);

private:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override { refresh(); }
    void refresh();
    void setPicture(const QImage& picture);

    QByteArray m_pdf;
    qint64 m_page = 0;
    QImage m_picture;
    QWidget* m_spinner;
    TaskScope m_tasks;
};

} // namespace lumagrid
