/*
 * Shows the documents as a table with a header, painted rows and a notice for when nothing is
 * listed. DocumentRows keeps a copy of the listed documents, refreshed by its observer, and both
 * paints and describes each row from it; ticks are read from the store. Clicks and menu entries
 * send actions, and the changed state comes back through the observers. The header is made of
 * widgets and the rows are painted, so both rely on the same widths, margin and spacing to line
 * up.
 */
#include "DocumentsTable.h"

#include <Pagewalk/PageThumbnail.h>
#include <Stylekit/DateText.h>
#include <Stylekit/ItemView.h>
#include <Stylekit/Stylekit.h>

#include <QPainter>

namespace lumagrid {

using namespace WorkspaceTheme;
using Documents = DocumentsFeature;

namespace {

// The order is that of the columns on screen and of the entries in columnWidths. `more` has to
// stay last, because its value of 6 also serves as the number of gaps between the seven columns.
enum Column { tick, preview, name, pages, updated, created, more };

// Used by the header and by cell(); a change in only one of them would shift the headings away
// from their cells.
constexpr int margin = 16, spacing = 12;
/// The name takes what is left.
constexpr std::array columnWidths{16, 84, 0, 60, 110, 110, 36};

class DocumentRows : public ItemView {
public:
    explicit DocumentRows(const StoreOf<Documents>& store) : ItemView(tr("Documents"), {.height = 73}), m_store(store)
    {
        store.observe(this, [this](const Documents::State& state) {
            // Kept before setItems, since painting and item() look rows up here by index.
            m_documents = state.documents();
            setItems(m_documents);
        });
    }

private:
    /// Measured on the whole widget, so that a scroll bar does not push the cells from under their names.
    QRect cell(Column column, const QRect& row, QSize size = {}) const
    {
        auto widths = columnWidths;
        // The name counts as 0 in the sum, so this is what the others leave. In a widget 1000
        // wide, 32 go to the margins, 72 to the gaps and 416 to the other columns, which leaves
        // 480.
        widths[name] = width() - 2 * margin - spacing * more - std::reduce(widths.begin(), widths.end());
        // Adds the gaps and widths of the columns before this one. With a name 480 wide, the pages
        // start at 16 + 36 + 580 = 632.
        const int left = margin + spacing * column + std::reduce(widths.begin(), widths.begin() + column);
        // A size left out is invalid and stands for the full column width and a height of 20.
        const QSize used = size.isValid() ? size : QSize(widths[column], 20);
        // Centred in the row without its last pixel, which holds the dividing line. In a row of 73
        // a preview 48 high starts at (72 - 48) / 2 = 12.
        return {QPoint(left, row.top() + (row.height() - 1 - used.height()) / 2), used};
    }

    void paintItem(QPainter& painter, qsizetype index, const QRect& rect) const override
    {
        const CaptureSession& document = m_documents[index];
        const bool ticked = m_store->selection.contains(document.id);
        // A tick wins over hovering, so a ticked row keeps its colour under the pointer.
        if (ticked || isHovered(index))
            painter.fillRect(rect, ticked ? selection : sidebar);
        // Painted after the background, which would otherwise cover the line.
        painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, border);

        WorkspaceCheckbox::paintBox(painter, cell(tick, rect, {15, 15}), ticked);
        paintFirstPage(painter, cell(preview, rect, {72, 48}), document);
        paintText(painter, cell(name, rect), document.name, {.size = 13, .weight = QFont::Medium});
        paintText(painter, cell(pages, rect), QString::number(document.frames.size()), {.color = muted});
        paintText(painter, cell(updated, rect), relativeText(document.lastUpdated()), {.color = muted});
        paintText(painter, cell(created, rect), relativeText(document.createdAt), {.color = muted});
        paintSymbol(painter, cell(more, rect), "ellipsis", 15, muted);
    }

    void paintFirstPage(QPainter& painter, const QRect& rect, const CaptureSession& document) const
    {
        const RoundedBox box{sidebar, border, 4};
        // An empty document gets a symbol in the same box, and first() below is never called on an
        // empty list.
        if (document.frames.isEmpty()) {
            box.paint(painter, rect);
            return paintSymbol(painter, rect, "doc.richtext", 16, muted);
        }
        const CaptureFrame& page = document.frames.first();
        PageThumbnail(page.pathIn(m_store->root()), page.crop, box).paint(painter, rect);
    }

    Item item(qsizetype index, const QRect& rect) const override
    {
        const CaptureSession& document = m_documents[index];
        const bool ticked = m_store->selection.contains(document.id);
        // Holds copies instead of the document, because the menu is filled later, when m_documents
        // may have been replaced. Export and delete are disabled in the same cases in which the
        // reducer would ignore them.
        const auto fill = [store = m_store, id = document.id, hasPages = !document.frames.isEmpty(),
                           exporting = m_store->isExporting(document.id)](QMenu& menu) {
            ui::addItem(menu, tr("Open"), store.sender(Documents::OpenDocument{id}));
            ui::addItem(menu, tr("Rename…"), store.sender(Documents::BeginRename{id}));
            ui::addItem(menu, tr("Export PDF…"), store.sender(Documents::ExportPDF{id}), hasPages);
            menu.addSeparator();
            ui::addItem(menu, tr("Delete"), store.sender(Documents::DeleteDocument{id}), !exporting);
        };
        // Larger than the painted symbol but with the same centre, so that it is easier to hit.
        const QRect button = cell(more, rect, {36, 30});
        // The tick control sends the opposite of the current tick, and its area is the cell with
        // padding around it, not just the painted box.
        return {.name = document.name,
                .selected = ticked,
                .open = m_store.sender(Documents::OpenDocument{document.id}),
                .menu = fill,
                .controls = {{tr("Select %1").arg(document.name), cell(tick, rect) + ui::Padding(8),
                              m_store.sender(Documents::Select{document.id, !ticked}), ticked},
                             {tr("Document actions"), button, [=, host = viewport()] {
                                  // The button's rectangle is in the viewport's coordinates, so
                                  // the viewport has to map it to the screen.
                                  ui::popUpMenu(host, host->mapToGlobal(button.bottomLeft()), fill, button.height());
                              }}}};
    }

    StoreOf<Documents> m_store;
    QList<CaptureSession> m_documents;
};

} // namespace

DocumentsTable::DocumentsTable(const StoreOf<Documents>& store) : Surface({white, border, 8})
{
    const auto heading = [](Column column, const QString& text) {
        // The name's width is 0 here, and ui::fill in the header stretches it, just as cell()
        // gives the name the remaining space.
        return ui::sized(ui::text(text, {.size = 11, .weight = QFont::Medium, .color = muted}), columnWidths[column]);
    };
    auto* all =
        new WorkspaceCheckbox(tr("Select all"), [store](bool on) { store.send(Documents::SelectAll{on}); }, false);
    auto* header = ui::row({ui::sized(all, columnWidths[tick]), heading(preview, tr("Preview")),
                            ui::fill(heading(name, tr("Title"))), heading(pages, tr("Pages")),
                            heading(updated, tr("Updated")), heading(created, tr("Created")), heading(more, {})},
                           {.spacing = spacing, .padding = {margin, 0}});
    auto* rows = new DocumentRows(store);
    auto* empty =
        new EmptyNotice("doc.richtext", {}, tr("Create a Document from images, Capture History, or a new capture."));
    // The rows end above the rounded corners, which they would paint over.
    ui::column(this, {ui::sized(header, 0, 38), ui::divider(), ui::fill(rows), ui::fill(empty)},
               {.spacing = 0, .padding = {1, 1, 1, 6}});

    store.observe(this, [=](const Documents::State& state) {
        const qsizetype listed = state.documents().size();
        // Ticked only when every listed document is. The first test keeps an empty table from
        // counting as fully ticked, since 0 equals 0.
        all->setValue(listed > 0 && state.tickedDocuments().size() == listed);
        // Tells a library without documents from a search that finds none.
        empty->setTitle(state.query.isEmpty() ? tr("No documents yet") : tr("No matching documents"));
        // The notice and the rows fill the same space, so exactly one of them is visible.
        empty->setVisible(listed == 0);
        rows->setVisible(listed > 0);
    });
}

} // namespace lumagrid
