#pragma once

#include "EditorFeature.h"

#include <QWidget>

namespace lumagrid {

/// The strip above the editor: the way back, the document's name, the save status and the export button.
class EditorHeader : public QWidget {
public:
    explicit EditorHeader(const StoreOf<EditorFeature>& store);
};

} // namespace lumagrid
