#pragma once

#include "PagePicture.h"

namespace lumagrid {

/// The editor's right-hand column, with a tab for the page and one for the selected annotation.
class InspectorColumn : public QWidget {
public:
    InspectorColumn(const StoreOf<EditorFeature>& store, std::shared_ptr<PagePicture> picture);
};

} // namespace lumagrid
