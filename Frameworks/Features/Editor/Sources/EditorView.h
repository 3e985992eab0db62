#pragma once

#include "EditorFeature.h"

#include <Stylekit/Layout.h>

namespace lumagrid {

class PagePicture;

/// The whole editor: header, pages, canvas and inspector, or the framing editor in their place, and its two sheets.
class EditorView : public Surface {
public:
    explicit EditorView(const StoreOf<EditorFeature>& store);

private:
    void addSheets();
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

    StoreOf<EditorFeature> m_store;
    std::shared_ptr<PagePicture> m_picture;
};

} // namespace lumagrid
