#pragma once

#include "EditorFeature.h"

#include <QWidget>

namespace lumagrid {

/// The "Page" tab: title, description and framing of the selected page.
class PageInspector : public QWidget {
public:
    explicit PageInspector(const StoreOf<EditorFeature>& store);
};

} // namespace lumagrid
