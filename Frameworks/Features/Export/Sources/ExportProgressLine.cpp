/*
 * Shows a bar, a count and a cancel button, and redraws the first two from the store's progress at
 * each change.
 */
#include "ExportProgressLine.h"

#include <Stylekit/Stylekit.h>

namespace lumagrid {

ExportProgressLine::ExportProgressLine(const StoreOf<ExportFeature>& store, int fontSize, Qt::Alignment alignment)
{
    auto* bar = new ThinProgressBar;
    auto* count = ui::text({}, {.size = fontSize, .color = WorkspaceTheme::muted, .alignment = alignment});
    auto* cancel = ui::button(tr("Cancel"), store.sender(ExportFeature::CancelExport{}), PlainButtonStyle(fontSize));
    ui::column(this, {bar, ui::row({ui::fill(count), cancel})}, {.spacing = 4});

    store.observe(this, [=](const ExportFeature::State& state) {
        const auto& [format, completed, total] = state.progress;
        // The divisor is at least 1, so a total of 0 gives an empty bar and no division by zero; 3
        // of 12 gives 0.25.
        bar->setFraction(double(completed) / double(std::max<qint64>(total, 1)));
        count->setText(
            tr("Processing %1... %2/%3").arg(format ? rawValue(*format) : QString()).arg(completed).arg(total));
    });
}

} // namespace lumagrid
