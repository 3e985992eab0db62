/*
 * Exports a PDF on the main click and offers the other formats in a menu, where each item calls
 * one shared callback with its format name.
 */
#include "ExportSplitButton.h"

#include <Lensbase/ImageEncoding.h>
#include <Stylekit/Localization.h>

namespace lumagrid {

static void addFormats(const std::function<void(QString)>& format, QMenu& menu)
{
    // Binds the name in advance: choosing "PNG pages" calls `format("PNG")`. The names must match
    // those of `ExportFormat` exactly, while titles may be translated.
    const auto offer = [&](const QString& title, const QString& name) {
        ui::addItem(menu, title, std::bind_front(format, name));
    };
    menu.addSection(tr("More export formats"));
    offer(tr("PDF document"), "PDF");
    offer(tr("PNG pages"), "PNG");
    offer(tr("JPG pages"), "JPG");
    if (ImageEncoding::supportsWebP())
        offer(tr("WebP pages"), "WebP");
    offer(tr("ZIP package"), "ZIP");
}

ExportSplitButton::ExportSplitButton(std::function<void()> primary, std::function<void(QString)> format)
    : SplitButton(tr("Export PDF"), "arrow.down.to.line", std::move(primary), tr("More export formats"),
                  std::bind_front(addFormats, std::move(format)), WorkspaceTheme::accent, 32)
{}

} // namespace lumagrid
