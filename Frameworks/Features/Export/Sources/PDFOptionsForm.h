#pragma once

#include "ExportFeature.h"

#include <QWidget>

namespace lumagrid {

/// The settings of a guide: its paper, its content and its screenshots.
class PDFOptionsForm : public QWidget {
public:
    explicit PDFOptionsForm(const StoreOf<ExportFeature>& store);
};

} // namespace lumagrid
