/*
 * Stacks the symbol and texts between two spacers, which keep them in the middle of the height,
 * and holds on to the title label so that `setTitle` can change it later.
 */
#include "EmptyNotice.h"

#include "Layout.h"
#include "Symbols.h"

namespace lumagrid {

using namespace WorkspaceTheme;

EmptyNotice::EmptyNotice(const QString& symbol, const QString& title, const QString& description, bool onDark)
    : m_title(ui::text(
          title, {.size = 15, .weight = QFont::DemiBold, .color = onDark ? white : ink, .alignment = Qt::AlignHCenter}))
{
    // Symbol and description share this quieter colour, so the title stands out on either
    // background.
    const QColor quiet = onDark ? border : muted;
    ui::column(this,
               {ui::spacer(),
                {new Symbol(symbol, 34, quiet), 0, Qt::AlignHCenter},
                ui::gap(8),
                m_title,
                ui::text(description, {.color = quiet, .wraps = true, .alignment = Qt::AlignHCenter}),
                ui::spacer()},
               {.spacing = 6, .padding = 40});
}

} // namespace lumagrid
