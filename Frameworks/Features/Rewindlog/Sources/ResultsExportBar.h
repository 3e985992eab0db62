#pragma once

#include <Export/ExportFeature.h>

#include <QWidget>

namespace lumagrid {

/// Exports the ticked frames of the current session with one click, and shows how far that has come.
class ResultsExportBar : public QWidget {
public:
    ResultsExportBar(const StoreOf<ExportFeature>& store, const std::function<void()>& openFolder);
};

} // namespace lumagrid
