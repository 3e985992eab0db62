#pragma once

#include "PagePicture.h"

namespace lumagrid {

/// The "Object" tab: style, order, position and size of the selected annotation.
class AnnotationInspector : public QWidget {
public:
    AnnotationInspector(const StoreOf<EditorFeature>& store, std::shared_ptr<PagePicture> picture);
};

} // namespace lumagrid
