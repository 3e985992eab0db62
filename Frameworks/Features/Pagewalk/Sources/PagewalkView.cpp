/*
 * Builds the column of pages: a header with a count and buttons, the list below it, a drop target
 * for files and the alert that asks before a deletion. Controls send actions to the store, and one
 * observer brings the count and the alert in line with the state. The alert is thus never opened
 * or closed by a button directly.
 */
#include "PagewalkView.h"

#include "AddPagesMenu.h"
#include "FileDrop.h"
#include "PageList.h"

#include <Contracts/DeletionNote.h>
#include <Stylekit/Stylekit.h>

namespace lumagrid {

PagewalkView::PagewalkView(const StoreOf<PagewalkFeature>& store) : Surface({WorkspaceTheme::sidebar})
{
    const AddPagesMenu ways{store.sender(PagewalkFeature::ImportPages{}),
                            store.sender(PagewalkFeature::ImportHistory{}),
                            [=](DocumentCaptureKind kind) { store.send(PagewalkFeature::NewCapture{kind}); }};
    // Left without text here, as the observer below writes the count.
    auto* count = ui::text({}, {.size = 10, .color = WorkspaceTheme::muted});
    auto* heading = ui::column({ui::text(tr("Pages"), {.size = 13, .weight = QFont::DemiBold}), count}, {.spacing = 2});
    auto* header =
        ui::row({ui::fill(heading), ui::iconButton("plus", tr("Add Pages"), nullptr)->setMenu(ways, false),
                 ui::iconButton("chevron.left.2", tr("Collapse Pages"), store.sender(PagewalkFeature::Collapse{}))},
                {.spacing = 2, .padding = {10, 12, 8, 8}});
    ui::column(this, {header, ui::fill(new PageList(store))}, {.spacing = 0});
    new FileDrop(this, [=](QStringList files) { store.send(PagewalkFeature::DropFiles{files}); });

    // Both buttons answer with ConfirmDeletion, which clears the pending page and so lets the
    // observer close the alert.
    auto* deletion =
        new Alert(this, {},
                  {{tr("Cancel"), store.sender(PagewalkFeature::ConfirmDeletion{false}), Alert::cancel},
                   {tr("Delete"), store.sender(PagewalkFeature::ConfirmDeletion{true}), Alert::destructive}});
    store.observe(this, [=](const PagewalkFeature::State& state) {
        const QList<CaptureFrame> pages = state.current() ? state.current()->frames : QList<CaptureFrame>();
        count->setText((pages.size() == 1 ? tr("%1 page") : tr("%1 pages")).arg(pages.size()));
        // Negative if no deletion is pending or if the page has meanwhile left the document; the
        // alert is closed in both cases.
        const qsizetype doomed = indexById(pages, state.unconfirmedDeletion);
        if (doomed >= 0) {
            // A title of nothing but spaces counts as none, and the page is then named by its
            // number alone, counted from 1.
            const QString title = pages[doomed].title.trimmed();
            deletion->setTitle(title.isEmpty() ? tr("Delete page %1?").arg(doomed + 1)
                                               : tr("Delete page %1, “%2”?").arg(doomed + 1).arg(title));
            QStringList message{localized(pageDeletionNote(state.sessions(), pages[doomed].id)),
                                tr("That cannot be undone.")};
            // The note about the screenshot can be empty, and joining it would leave a stray space
            // in front.
            message.removeAll(QString());
            deletion->setMessage(message.join(' '));
        }
        deletion->setPresented(doomed >= 0);
    });
}

QString PagewalkView::caption(const CaptureFrame& page)
{
    const qsizetype marks = page.marks.size();
    const QString count = (marks == 1 ? tr("%1 annotation") : tr("%1 annotations")).arg(marks);
    // The presence of a crop decides, whatever its values: three marks and a crop give "Framed · 3
    // annotations".
    return page.crop ? tr("Framed · %1").arg(count) : count;
}

} // namespace lumagrid
