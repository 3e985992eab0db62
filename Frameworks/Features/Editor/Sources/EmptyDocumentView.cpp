/*
 * Lays out the invitation of a document without pages over a dashed panel that paintEvent draws.
 * The buttons call the given ways of adding a page, while FileDrop handles dropped images and
 * reports whether a drag is over the view, which changes the panel's colours.
 */
#include "EmptyDocumentView.h"

#include <Pagewalk/FileDrop.h>
#include <Stylekit/Stylekit.h>

#include <QPainter>

namespace lumagrid {

using namespace WorkspaceTheme;

EmptyDocumentView::EmptyDocumentView(const AddPagesMenu& ways, std::function<void(QStringList)> drop)
{
    ButtonStyle chief = WorkspaceButtonStyle(true);
    chief.height = 32;
    chief.weight = QFont::DemiBold;
    const ButtonStyle ordinary{.height = 32};
    auto* badge = ui::row({new Symbol("photo.badge.plus", 20, muted)}, {.padding = 12, .box = {white, border, 8}});
    auto* buttons =
        ui::row({ui::button(tr("New capture"), nullptr, chief)
                     ->setSymbol("camera")
                     ->setMenu(CaptureKindButtons{ways.capture}, false),
                 ui::button(tr("Upload images"), ways.upload, ordinary)->setSymbol("photo.badge.plus"),
                 ui::button(tr("From history"), ways.history, ordinary)->setSymbol("clock.arrow.circlepath")},
                {.spacing = 6});
    ui::column(this,
               {badge, ui::gap(26), ui::text(tr("Add your first page"), {.size = 15, .weight = QFont::DemiBold}),
                ui::gap(8), ui::text(tr("Drop images here, or choose an option below."), {.color = muted}), ui::gap(22),
                buttons},
               {.spacing = 0, .padding = {16, 40}, .alignment = Qt::AlignHCenter});

    // The exchange stores the new state and compares the old one, so a repeated report causes no
    // repaint.
    new FileDrop(this, std::move(drop), [this](bool targeted) {
        if (std::exchange(m_targeted, targeted) != targeted)
            update();
    });
}

void EmptyDocumentView::paintEvent(QPaintEvent*)
{
    QPen dashes(m_targeted ? accent : withOpacity(Qt::black, 0.2), 1, Qt::CustomDashLine, Qt::FlatCap);
    // The pattern counts in pen widths, here 1: dashes of 4 and gaps of 3. A flat cap keeps the
    // dashes from growing into the gaps.
    dashes.setDashPattern({4, 3});
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(dashes);
    painter.setBrush(m_targeted ? selection : withOpacity(white, 0.7));
    // Half a pixel of inset keeps the whole line inside the widget: at a width of 200 it runs from
    // 0.5 to 199.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

} // namespace lumagrid
