#pragma once

#include <Contracts/ExportFormat.h>
#include <Stylekit/SplitButton.h>

namespace lumagrid {

/// The button that opens the PDF settings, joined to a menu of the formats that are exported at once.
class ExportSplitButton : public SplitButton {
public:
    ExportSplitButton(std::function<void()> primary, std::function<void(ExportFormat)> format);
    void setExporting(bool exporting) { setText(exporting ? tr("Exporting…") : tr("Export PDF")); }
};

} // namespace lumagrid
