/*
 * Builds a PDF with cairo, sets its text with pango, and passes the bytes on whenever a page ends.
 * The calls must come as `beginPage`, drawing, `endPage` for each page, and `finish` last. cairo's
 * bytes gather in a buffer, which is handed to the output only after a check for errors. Each
 * drawing call starts by resetting the one pen, which also turns the PDF's upward coordinates into
 * cairo's downward ones. A document without pages bypasses cairo and is written by hand.
 */
#include "PDFWriter.h"

#include "Owned.h"

#include <Storage/Error.h>

#include <cairo-pdf.h>
#include <cmath>
#include <pango/pangocairo.h>

namespace lumagrid {

namespace {

using Surface = Owned<cairo_surface_t, cairo_surface_destroy>;
using Layout = Owned<PangoLayout, g_object_unref>;

/// Single lines are set at this size and scaled: every new size costs a search through the installed fonts.
constexpr double nominalSize = 100;

double widthOf(const Layout& layout)
{
    int width = 0;
    pango_layout_get_size(layout.get(), &width, nullptr);
    return pango_units_to_double(width);
}

/// One character that cairo refuses would spoil the whole document.
QByteArray acceptableText(const QString& text)
{
    // Whole code points, so that a noncharacter such as U+1FFFE is seen as one value and not as
    // two surrogates. A zero would also cut the text short, because `line` and the title pass it
    // on without a length.
    QList<uint> characters = text.toUcs4();
    for (uint& character : characters)
        if (character == 0 || QChar::isNonCharacter(character))
            character = ' ';
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), characters.size()).toUtf8();
}

/// cairo would add a blank page.
QByteArray documentWithoutPages(const QString& title)
{
    // FEFF marks the title as big-endian UTF-16. Each unit takes four hex digits, "A" giving 0041,
    // so brackets and backslashes need no escaping.
    QByteArray hexTitle = "FEFF";
    for (const QChar unit : title)
        hexTitle += QByteArray::number(unit.unicode(), 16).rightJustified(4, '0');
    const QByteArray objects[]{"/Type /Catalog /Pages 2 0 R", "/Type /Pages /Kids [] /Count 0",
                               "/Title <" + hexTitle + '>'};

    QByteArray body = "%PDF-1.4\n";
    // Four entries: the fixed one for object 0 and one for each object above. Another object would
    // change this 4 and the `/Size` below.
    QByteArray table = "xref\n0 4\n0000000000 65535 f \n";
    for (int number = 0; const QByteArray& object : objects) {
        // The size of the body before an object is added is that object's offset: 9 for the first,
        // right after the header line. Readers rely on entries of exactly 20 bytes, hence the
        // padding and the space before the line break.
        table += QByteArray::number(body.size()).rightJustified(10, '0') + " 00000 n \n";
        body += QByteArray::number(++number) + " 0 obj\n<< " + object + " >>\nendobj\n";
    }
    return body + table + "trailer\n<< /Size 4 /Root 1 0 R /Info 3 0 R >>\nstartxref\n"
        + QByteArray::number(body.size()) + "\n%%EOF\n";
}

} // namespace

// The order of the members matters, as they are destroyed from last to first. A surface dropped
// before `finish` may still write to `pending`, so `pending` must outlive it. cairo also keeps the
// address of `pending`, so a document must stay where it was created.
struct PDFWriter::Document {
    QString title;
    Output output;
    /// cairo writes a few bytes at a time, from where nothing may be thrown.
    QByteArray pending;
    /// Nothing before the first page.
    std::optional<double> pageHeight;
    // Our own, as pango's shared one belongs to one thread.
    Owned<PangoFontMap, g_object_unref> fonts{pango_cairo_font_map_new()};
    Owned<PangoContext, g_object_unref> typesetter{pango_font_map_create_context(fonts.get())};
    // The size of 1 by 1 is provisional, as `beginPage` sets the real one before it draws.
    Surface surface{cairo_pdf_surface_create_for_stream(collect, &pending, 1, 1)};
    Owned<cairo_t, cairo_destroy> pen;

    static cairo_status_t collect(void* pending, const unsigned char* bytes, unsigned count)
    {
        static_cast<QByteArray*>(pending)->append(reinterpret_cast<const char*>(bytes), count);
        return CAIRO_STATUS_SUCCESS;
    }

    // A cairo error sticks to its pen or surface, so this one check covers the drawing calls
    // before it. The bytes passed to `output` live only until it returns, so it must copy what it
    // wants to keep.
    void flush()
    {
        if (cairo_status(pen.get()) || cairo_surface_status(surface.get()))
            throw Error("Could not create PDF output.");
        output(std::exchange(pending, {}));
    }

    /// Resets the pen to `color`, with its origin at `point` and cairo's downward y.
    cairo_t* penAt(QPointF point, const QColor& color = Qt::black) const
    {
        cairo_identity_matrix(pen.get());
        // On a page 800 high, a point at y 700 lands 100 below cairo's upper edge.
        cairo_translate(pen.get(), point.x(), pageHeight.value_or(0) - point.y());
        cairo_set_source_rgb(pen.get(), color.redF(), color.greenF(), color.blueF());
        return pen.get();
    }

    cairo_t* penAtUpperLeft(const QRectF& rect, const QColor& color = Qt::black) const
    {
        return penAt({rect.x(), rect.y() + rect.height()}, color);
    }

    Layout line(const QString& text, const PDFTextStyle& style, double size) const
    {
        const Owned<PangoFontDescription, pango_font_description_free> font(pango_font_description_new());
        pango_font_description_set_family(font.get(), style.family);
        // Qt 6 and pango count weights on the same scale, with 400 for normal and 700 for bold, so
        // a cast is enough.
        pango_font_description_set_weight(font.get(), PangoWeight(style.weight));
        // An absolute size is in units of the page, so no screen resolution enters into it.
        pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
        // A search must find each letter, and find the text without hyphens of pango's.
        const Owned<PangoAttrList, pango_attr_list_unref> attributes(pango_attr_list_new());
        pango_attr_list_insert(attributes.get(), pango_attr_font_features_new("liga=0,calt=0"));
        pango_attr_list_insert(attributes.get(), pango_attr_insert_hyphens_new(false));

        Layout layout(pango_layout_new(typesetter.get()));
        pango_layout_set_font_description(layout.get(), font.get());
        pango_layout_set_attributes(layout.get(), attributes.get());
        pango_layout_set_text(layout.get(), acceptableText(text), -1);
        return layout;
    }

    Layout nominalLine(const QString& text, const PDFTextStyle& style) const
    {
        Layout layout = line(text, style, nominalSize);
        // Line breaks in the text must not start a second line, because `drawLine` draws only the
        // first.
        pango_layout_set_single_paragraph_mode(layout.get(), true);
        return layout;
    }

    Layout block(const QString& text, const PDFTextStyle& style, double width) const
    {
        Layout layout = line(text, style, style.size);
        // Pango takes a negative width to mean no wrapping, and holds widths as whole 1024ths in
        // an int. The upper limit gives 1,024,000,000, which still fits.
        pango_layout_set_width(layout.get(), pango_units_from_double(std::clamp(width, 1.0, 1e6)));
        // A word wider than the whole line is broken between its characters instead of running
        // over the edge.
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(layout.get(), style.centred ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT);
        return layout;
    }
};

PDFWriter::PDFWriter(const QString& title, Output output) : m_document(new Document{title, std::move(output)})
{
    // Paper has no pixels to fit the glyphs to.
    const Owned<cairo_font_options_t, cairo_font_options_destroy> options(cairo_font_options_create());
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(m_document->typesetter.get(), options.get());
    pango_context_set_round_glyph_positions(m_document->typesetter.get(), false);

    cairo_pdf_surface_set_metadata(m_document->surface.get(), CAIRO_PDF_METADATA_TITLE, acceptableText(title));
}

PDFWriter::~PDFWriter() = default;

void PDFWriter::beginPage(QSizeF size)
{
    cairo_pdf_surface_set_size(m_document->surface.get(), size.width(), size.height());
    m_document->pen.reset(cairo_create(m_document->surface.get()));
    // Must be set before the fill below, whose pen measures from it.
    m_document->pageHeight = size.height();
    fill({{}, size}, Qt::white);
}

void PDFWriter::endPage()
{
    cairo_show_page(m_document->pen.get());
    m_document->flush();
}

void PDFWriter::finish()
{
    if (!m_document->pageHeight)
        return m_document->output(documentWithoutPages(m_document->title));
    // cairo writes the end of the file only now, so those bytes need a flush of their own.
    cairo_surface_finish(m_document->surface.get());
    m_document->flush();
}

void PDFWriter::fill(const QRectF& rect, const QColor& color)
{
    cairo_t* pen = m_document->penAtUpperLeft(rect, color);
    cairo_rectangle(pen, 0, 0, rect.width(), rect.height());
    cairo_fill(pen);
}

// The line is centred on the rectangle's edge, so a width of 2 reaches 1 point outside it.
void PDFWriter::stroke(const QRectF& rect, double lineWidth, const QColor& color)
{
    cairo_t* pen = m_document->penAtUpperLeft(rect, color);
    cairo_rectangle(pen, 0, 0, rect.width(), rect.height());
    cairo_set_line_width(pen, lineWidth);
    cairo_stroke(pen);
}

void PDFWriter::drawJPEG(const QByteArray& jpeg, const QRectF& rect)
{
    // Scaling by zero would put the pen into an error state and make the next `flush` throw.
    if (rect.isEmpty())
        return;
    // cairo embeds the attached file in place of the pixels, so one pixel can stand for them all.
    const Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
    // cairo may read the bytes after this call has returned, so they get an owner of their own,
    // which cairo frees through `release`. Copying a QByteArray only shares its data.
    auto* kept = new QByteArray(jpeg);
    const auto release = [](void* bytes) { delete static_cast<QByteArray*>(bytes); };
    if (cairo_surface_set_mime_data(image.get(), CAIRO_MIME_TYPE_JPEG,
                                    reinterpret_cast<const uchar*>(kept->constData()), ulong(kept->size()), release,
                                    kept)) {
        // When attaching fails, cairo has not taken the bytes over.
        release(kept);
        throw Error("Could not encode PDF image.");
    }
    cairo_t* pen = m_document->penAtUpperLeft(rect);
    // The image measures 1 by 1, so scaling by the rectangle's sides makes it fill the rectangle
    // exactly.
    cairo_scale(pen, rect.width(), rect.height());
    cairo_set_source_surface(pen, image.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(pen), CAIRO_FILTER_BILINEAR);
    cairo_paint(pen);
}

// Uses the same layout as `drawText`, so both break the lines alike when given the same width.
double PDFWriter::textHeight(const QString& text, const PDFTextStyle& style, double width) const
{
    int height = 0;
    pango_layout_get_size(m_document->block(text, style, width).get(), nullptr, &height);
    return std::ceil(pango_units_to_double(height));
}

// Nothing clips to the rectangle's height: longer text runs on below its lower edge, so callers
// can ask `textHeight` first.
void PDFWriter::drawText(const QString& text, const PDFTextStyle& style, const QRectF& rect)
{
    cairo_t* pen = m_document->penAtUpperLeft(rect, style.color);
    cairo_move_to(pen, 0, 0);
    pango_cairo_show_layout(pen, m_document->block(text, style, rect.width()).get());
    // `penAt` does not reset the path, so the point set above would otherwise stay in it for the
    // next shape.
    cairo_new_path(pen);
}

double PDFWriter::lineWidth(const QString& text, const PDFTextStyle& style) const
{
    // A text 250 wide at the nominal size of 100 is 30 wide at size 12.
    return widthOf(m_document->nominalLine(text, style)) * style.size / nominalSize;
}

void PDFWriter::drawLine(const QString& text, const PDFTextStyle& style, QPointF origin, std::optional<double> width)
{
    const Layout layout = m_document->nominalLine(text, style);
    const double naturalWidth = widthOf(layout);
    const double scale = style.size / nominalSize;
    cairo_t* pen = m_document->penAt(origin, style.color);
    // Only the horizontal scale follows `width`: at size 12, a natural width of 250 stretched to
    // 40 gives 0.16 across and 0.12 down. An absent width compares as less than 0, and an empty
    // text has no width to divide by, so both keep the plain scale.
    cairo_scale(pen, width > 0 && naturalWidth > 0 ? *width / naturalWidth : scale, scale);
    cairo_move_to(pen, 0, 0);
    // Showing a single line puts its baseline at the current point, whereas a whole layout would
    // hang from its upper left corner.
    pango_cairo_show_layout_line(pen, pango_layout_get_line_readonly(layout.get(), 0));
    cairo_new_path(pen);
}

} // namespace lumagrid
