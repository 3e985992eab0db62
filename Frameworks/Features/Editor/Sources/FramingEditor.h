#pragma once

#include "PagePicture.h"

namespace lumagrid {

/// Takes the editor's place while the user chooses the region that a page shows.
class FramingEditor : public QWidget {
public:
    FramingEditor(const StoreOf<EditorFeature>& store, const std::shared_ptr<PagePicture>& picture);

private:
    void keyPressEvent(QKeyEvent* event) override;

    StoreOf<EditorFeature> m_store;
};

} // namespace lumagrid
