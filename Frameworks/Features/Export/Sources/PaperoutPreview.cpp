/*
 * Builds the PDF export sheet, with a page preview beside the options form between a header and a
 * footer. Buttons send actions to the shared store, and observers on the preview column and the
 * footer copy its state back into labels, visibility and enabled flags. The sheet is shown while
 * configurePDF is set, so closing it means clearing that flag rather than touching the widget.
 */
#include "PaperoutPreview.h"

#include "DocumentRendering.h"
#include "PDFOptionsForm.h"
#include "PDFPageView.h"

#include <Stylekit/Stylekit.h>

namespace lumagrid {

namespace {

using State = ExportFeature::State;

constexpr TextStyle mutedStyle{.size = 11, .color = WorkspaceTheme::muted};

// Falls back to 0 when nothing is current, which also keeps the start button disabled.
qint64 steps(const State& state)
{
    return state.current() ? state.current()->frames.size() : 0;
}

std::function<void()> closer(const StoreOf<ExportFeature>& store)
{
    // The store is captured by value, because the closure is called long after the reference
    // passed in may have ended. The close button, Cancel and the sheet itself share this one way
    // out.
    return [store] { store.bind (&State::configurePDF)(false); };
}

} // namespace

PaperoutPreview::PaperoutPreview(StoreOf<ExportFeature> store)
    : Surface({.fill = WorkspaceTheme::white}), m_store(std::move(store))
{
    auto* body = ui::row(
        {ui::sized(previewColumn(), 400), ui::divider(Qt::Vertical), ui::fill(ui::scroll(new PDFOptionsForm(m_store)))},
        {.spacing = 0});
    ui::column(this, {header(), ui::divider(), ui::fill(body), ui::divider(), footer()}, {.spacing = 0});
    // No larger than the smallest main window.
    setFixedSize(897, 600);
    // Sent last, once the observers of the preview column and the footer are registered.
    m_store.send(ExportFeature::RefreshPDF{});
}

void PaperoutPreview::attach(QWidget* owner, const StoreOf<ExportFeature>& store)
{
    auto* sheet = new Sheet(owner, tr("Export PDF"), [store] { return new PaperoutPreview(store); }, closer(store));
    store.observe(sheet, [sheet](const State& state) { sheet->setPresented(state.configurePDF); });
}

QString PaperoutPreview::caption(qint64 page, const PaperoutOptions& options)
{
    // The page index counts from 0 and a cover takes index 0. Index 2 is therefore "Step 2" with a
    // cover and "Step 3" without one.
    return options.cover && page == 0 ? tr("Cover") : tr("Step %1").arg(options.cover ? page : page + 1);
}

QWidget* PaperoutPreview::header() const
{
    auto* tile = ui::row({{new Symbol("doc.text", 15, WorkspaceTheme::accent), 1, Qt::AlignCenter}},
                         {.box = {.fill = WorkspaceTheme::selection, .radius = 8}});
    auto* titles = ui::column(
        {ui::text(tr("Export PDF"), {.size = 17, .weight = QFont::DemiBold}),
         ui::text(tr("Choose how your document will be arranged on each page."), {.color = WorkspaceTheme::muted})},
        {.spacing = 4});
    return ui::row({ui::sized(tile, 38, 38), ui::fill(titles), ui::iconButton("xmark", tr("Close"), closer(m_store))},
                   {.spacing = 14, .padding = {16, 14}, .alignment = Qt::AlignTop});
}

QWidget* PaperoutPreview::previewColumn() const
{
    using Turn = ExportFeature::NextPreviewPage;
    auto* pageCaption = ui::text({}, mutedStyle);
    auto* page = new PDFPageView;
    auto* empty = ui::text(tr(DocumentRendering::emptyMessage),
                           {.size = 11, .color = WorkspaceTheme::muted, .alignment = Qt::AlignCenter});
    auto* previous = ui::iconButton("chevron.left", tr("Previous page"), m_store.sender(Turn{-1}));
    auto* next = ui::iconButton("chevron.right", tr("Next page"), m_store.sender(Turn{1}));
    // Of a fixed width, so that the arrows stay under the pointer as the number grows.
    auto* position = ui::sized(ui::text({}, {.alignment = Qt::AlignHCenter}), 100);

    auto* column = ui::column(
        {ui::column({ui::text(tr("Preview"), {.weight = QFont::DemiBold}), pageCaption},
                    {.spacing = 3, .padding = {12, 12, 12, 0}}),
         ui::fill(page), ui::fill(empty), ui::divider(),
         ui::row({ui::spacer(), previous, position, next, ui::spacer()}, {.spacing = 4, .padding = {0, 12}})},
        {.spacing = 0, .box = {.fill = WorkspaceTheme::sidebar}});

    // Captures the widget pointers by value, since the locals end with this method while the
    // observer goes on running.
    m_store.observe(column, [=](const State& state) {
        const qint64 count = state.pdfPageCount;
        // A document with steps counts as content before its first PDF arrives, so the page view
        // and its spinner show instead of the empty message. With no steps and no pages, 0 < 0
        // fails and the message appears.
        const bool hasContent = steps(state) > 0 || state.previewPage < count;
        pageCaption->setText(caption(state.previewPage, state.settings.pdfOptions));
        page->setVisible(hasContent);
        // Missing data becomes an empty array, which makes the page view drop its old picture.
        page->setPage(state.pdfPreviewData.value_or(QByteArray()), state.previewPage);
        empty->setVisible(!hasContent);
        // Bounds the shown number while page and count disagree: index 4 of 3 pages reads "3 / 3",
        // and index 0 before a count is known reads "1 / 0".
        position->setText(
            QString("%1 / %2").arg(std::min(state.previewPage + 1, std::max<qint64>(count, 1))).arg(count));
        previous->setEnabled(state.previewPage > 0 && count > 0);
        next->setEnabled(state.previewPage + 1 < count);
    });
    return column;
}

QWidget* PaperoutPreview::footer() const
{
    auto* summary = ui::text({}, mutedStyle);
    auto* message = ui::text({}, {.size = 11, .color = WorkspaceTheme::danger});
    auto* reset = ui::button(tr("Reset"), m_store.sender(ExportFeature::ResetPDF{}), PlainButtonStyle());
    ui::withHelp(reset->setSymbol("arrow.counterclockwise"), tr("Restore the default PDF settings"));
    // Created without a text, which the observer below sets according to whether an export is
    // running.
    auto* start = ui::button(m_store.sender(ExportFeature::StartExport{ExportFormat::pdf}), WorkspaceButtonStyle(true));
    start->setSymbol("arrow.down.to.line")->setDefault(true);

    auto* row = ui::row({summary, ui::fill(message), reset, ui::button(tr("Cancel"), closer(m_store)), start},
                        {.spacing = 10, .padding = {16, 12}});
    m_store.observe(row, [=](const State& state) {
        summary->setText(state.settings.pdfOptions.summary(steps(state)));
        message->setText(state.message.value_or(QString()));
        start->setText(state.exporting() ? tr("Exporting…") : tr("Export PDF"));
        // This is also the default button, so disabling it keeps the Return key from starting an
        // export of nothing or a second one.
        start->setEnabled(!state.exporting() && steps(state) > 0);
    });
    return row;
}

} // namespace lumagrid
