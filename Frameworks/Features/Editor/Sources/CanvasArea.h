#pragma once

#include "PagePicture.h"

#include <Stylekit/Layout.h>

namespace lumagrid {

/// The middle of the editor: the canvas with its tools, the invitation of an empty document, or a hint.
class CanvasArea : public Surface {
public:
    CanvasArea(const StoreOf<EditorFeature>& store, const std::shared_ptr<PagePicture>& picture);

private:
    void resizeEvent(QResizeEvent*) override;

    QWidget* m_invitation;
};

} // namespace lumagrid
