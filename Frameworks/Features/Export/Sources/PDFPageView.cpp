/*
 * Renders one page of an in-memory PDF in the background and paints it centred over a soft shadow.
 * A changed page or a resize leads to refresh, which cancels the rendering under way before it
 * starts another. Its result goes through setPicture, which also decides whether the spinner
 * turns, and paintEvent draws just the stored picture.
 */
#include "PDFPageView.h"

#include <Flow/Background.h>
#include <Imaging/Scaling.h>
#include <Media/PDFReader.h>
#include <Stylekit/Stylekit.h>

#include <QPainter>

namespace lumagrid {

namespace {

/// Around the paper, for its shadow.
constexpr int margin = 12;
constexpr int shadowRadius = 6;

// Returns a null image when the page has no size or an Error is thrown. A 612×792 page in bounds
// of 376×500 at scale 2 is rendered at 918×1188, shrunk to about 752×973 and shown 376 units wide.
QImage renderPage(const QByteArray& pdf, int page, QSize bounds, double scale)
try {
    const PDFReader reader = PDFReader::fromBytes(pdf);
    const auto size = reader.pageSize(page);
    if (!size)
        return {};
    // Shrunk from a larger rendering, tiny text keeps its shape.
    const QSize large = (*size * 1.5).toSize();
    QImage picture = scaled(reader.render(page, large), large.scaled(bounds * scale, Qt::KeepAspectRatio));
    picture.setDevicePixelRatio(scale);
    return picture;
} catch (const Error&) {
    return {};
}

} // namespace

PDFPageView::PDFPageView() : m_spinner(new ActivitySpinner(WorkspaceTheme::muted, 20))
{
    setAccessibleName(tr("PDF preview"));
    ui::column(this, {{m_spinner, 1, Qt::AlignCenter}});
}

void PDFPageView::setPage(const QByteArray& pdf, qint64 page)
{
    // Compares the buffer's address, not its bytes. Holding m_pdf keeps that buffer alive, so its
    // address cannot be reused by other data.
    if (pdf.constData() == m_pdf.constData() && page == m_page)
        return;
    m_pdf = pdf;
    m_page = page;
    refresh();
}

void PDFPageView::refresh()
{
    m_tasks.cancelAll();
    if (m_pdf.isEmpty())
        return setPicture({});
    m_tasks.start([this]() -> Task<> {
        const QSize bounds = size().shrunkBy(ui::Padding(margin));
        // The values are bound before the work starts, so the worker reads no member of the
        // widget.
        setPicture(co_await background(std::bind_front(renderPage, m_pdf, int(m_page), bounds, devicePixelRatioF())));
    });
}

void PDFPageView::setPicture(const QImage& picture)
{
    m_picture = picture;
    m_spinner->setVisible(picture.isNull());
    update();
}

void PDFPageView::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QRect paper({}, m_picture.deviceIndependentSize().toSize());
    paper.moveCenter(rect().center());
    QPainter painter(this);
    const QColor layer = WorkspaceTheme::withOpacity(Qt::black, 0.12 / shadowRadius);
    // Six layers of opacity 0.02 overlap, so the shadow is darkest beside the paper and fades
    // outwards.
    for (int spread = 0; spread < shadowRadius; ++spread)
        RoundedBox{.fill = layer, .radius = double(spread)}.paint(painter,
                                                                  paper.translated(0, 2) + ui::Padding(spread - 1));
    painter.drawImage(paper.topLeft(), m_picture);
}

} // namespace lumagrid
