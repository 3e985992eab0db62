/*
 * Paints the selected page from layers that a background job prepares. Each paint loads the image
 * if the page has changed, notes what is wanted and starts the job if the layers lag behind; the
 * job decodes, reduces and annotates, then asks the viewer to paint again, until the layers match.
 * The wanted content is where the two meet: painting replaces it freely, and the job looks at it
 * again after each pass.
 */
#include "PagePicture.h"

#include <Flow/Background.h>
#include <Imaging/Bitmap.h>
#include <Imaging/Scaling.h>
#include <Statehold/MarkRenderer.h>
#include <Stylekit/WorkspaceTheme.h>

#include <QFile>

namespace lumagrid {

/// A page that cannot be rendered is shown without its annotations.
static QImage annotated(const QImage& reduced, const QList<Mark>& marks, QSize imageSize)
try {
    // Painting on this copy detaches it from reduced, which stays bare for the next edit and for
    // the fallback below.
    QImage page = reduced;
    if (!marks.isEmpty()) {
        QPainter painter(&page);
        MarkRenderer::drawAll(painter, marks, reduced, reduced.rect(), imageSize);
    }
    return page;
} catch (const std::exception&) {
    return reduced;
}

std::optional<QSize> PagePicture::size()
{
    const CaptureFrame* page = m_store->frame();
    const QString path = page ? m_store->workspace().fileURL(*page) : QString();
    if (path == m_store->damagedImage || !QFile::exists(path))
        m_image = {};
    else if (path != m_image.path())
        m_image = Image::fromFile(path).value_or(Image());
    return m_image.isNull() ? std::nullopt : std::optional(m_image.size());
}

bool PagePicture::paint(QPainter& painter, QWidget* viewer, const CanvasGeometry& geometry)
{
    if (!size())
        return false;
    // At most the image's own pixels and at least one: an image of 4000 by 3000 shown at 800 by
    // 600 on a screen with a ratio of 2 is reduced to 1600 by 1200.
    const QSizeF onScreen = geometry.imageRect().size() * viewer->devicePixelRatioF();
    m_wanted = {m_image.path(), m_store->framing ? QList<Mark>() : m_store->marks(),
                onScreen.boundedTo(m_image.size()).toSize().expandedTo({1, 1})};
    m_viewer = viewer;
    if (!isCurrent() && !m_work.isWanted())
        m_work = m_tasks.start(catchUp());

    // The page before stays as it lay until this one is decoded, which spares the eye a blank in between.
    const bool samePage = m_layers.content.path == m_wanted.path;
    if (samePage)
        m_geometry = geometry;
    if (!m_layers.rendered.isNull())
        paintLayers(painter, viewer->rect());
    return samePage;
}

void PagePicture::paintLayers(QPainter& painter, const QRectF& visible) const
{
    const double scale = painter.device()->devicePixelRatioF();
    const auto onPixels = [scale](const QRectF& rect) {
        // Rounds to the pixels of the device: at a scale of 2, 10.3 becomes 21 / 2 = 10.5.
        const auto snap = [scale](double value) { return std::round(value * scale) / scale; };
        return QRectF(snap(rect.x()), snap(rect.y()), snap(rect.width()), snap(rect.height()));
    };
    const QImage& pixels = m_layers.rendered;
    const QRectF whole = onPixels(m_geometry.imageRect());
    const QRectF page = onPixels(m_geometry.content) & whole;
    const QRectF target = page & visible;
    if (target.isEmpty())
        return;
    const QTransform toPixels = QTransform::fromScale(pixels.width() / whole.width(), pixels.height() / whole.height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, whole.size() * scale != QSizeF(pixels.size()));
    painter.drawImage(target, pixels, toPixels.mapRect(target.translated(-whole.topLeft())));
    painter.restore();
    // A page that just fits has no room for its outline beside it.
    const QMarginsF line(1, 1, 1, 1);
    const bool fits = (visible + line).contains(page);
    RoundedBox{.border = WorkspaceTheme::border}.paint(painter, fits ? (page + line) & visible : page + line);
}

void PagePicture::release()
{
    // Cancelled first, or a job under way could fill the layers again.
    m_work.cancel();
    m_layers = {};
}

PagePicture::Layers PagePicture::updated(Layers layers, const Image& image, const Content& wanted)
{
    // Another page drops all layers, and the empty reduced image then differs from the wanted size
    // and is made anew. Reducing starts from the source, so that repeated zooming does not blur
    // it.
    if (layers.content.path != wanted.path)
        layers = {.source = flattened(image.pixels())};
    if (layers.reduced.size() != wanted.size)
        layers.reduced = scaled(layers.source, wanted.size);
    layers.rendered = annotated(layers.reduced, wanted.marks, layers.source.size());
    layers.content = wanted;
    return layers;
}

Task<> PagePicture::catchUp()
{
    // One job at a time, for what is wanted by then: a slider or a held key never builds up a queue.
    while (!isCurrent() && m_image.path() == m_wanted.path) {
        const Content wanted = m_wanted;
        try {
            m_layers = co_await background(
                [layers = m_layers, image = m_image, wanted] { return updated(layers, image, wanted); });
        } catch (const std::exception&) {
            m_store.bind (&EditorFeature::State::damagedImage)(wanted.path);
            // Only a failure of the page still wanted ends the job here; if another was selected
            // meanwhile, the loop goes on with that one.
            if (wanted.path == m_wanted.path)
                co_return;
        }
        if (m_viewer)
            m_viewer->update();
    }
}

} // namespace lumagrid
