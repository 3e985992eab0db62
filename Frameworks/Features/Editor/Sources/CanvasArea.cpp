/*
 * Stacks an invitation, the workbench and a hint in one column and lets a store observer decide
 * which of them show. The invitation follows the state alone, while the workbench waits until the
 * shared picture reports a size, so a page without a readable size gets the hint. What the user
 * does here goes back to the store as actions.
 */
#include "CanvasArea.h"

#include "AnnotationCanvas.h"
#include "EmptyDocumentView.h"
#include "ToolRail.h"

#include <Stylekit/Stylekit.h>

#include <QLayout>

namespace lumagrid {

using namespace WorkspaceTheme;
using State = EditorFeature::State;

static Button* imageActions(const StoreOf<EditorFeature>& store)
{
    // The page is looked up when the menu is filled, not captured beforehand, so the optional
    // entries fit the page selected at that time.
    const auto fill = [store](QMenu& menu) {
        const CaptureFrame* page = store->frame();
        ui::addItem(menu, tr("Adjust framing…"), store.sender(EditorFeature::BeginFraming{}));
        if (page && page->crop)
            ui::addItem(menu, tr("Show full image"), store.sender(EditorFeature::ShowFullImage{}));
        if (page && page->focusPoint())
            ui::addItem(menu, tr("Reset to action"), store.sender(EditorFeature::ResetToAction{}));
        menu.addSeparator();
        ui::addItem(menu, tr("Copy image"), store.sender(EditorFeature::CopyImage{}));
    };
    return ui::menuButton(tr("Image actions"), fill, {.box = {white, border, 6}, .height = 32, .padding = 11})
        ->setSymbol("photo");
}

static QWidget* workbench(const StoreOf<EditorFeature>& store, const std::shared_ptr<PagePicture>& picture)
{
    // The shadow margin is part of the rail's own widget and is taken off the 18: a margin of 8
    // would leave a padding of 10.
    const int inset = 18 - ToolRail::shadowMargin;
    auto* tools = ui::column({new ToolRail(store), ui::spacer()}, {.spacing = 0, .padding = {inset, inset, 0, inset}});
    auto* page = ui::column({imageActions(store), ui::fill(new AnnotationCanvas(store, picture))},
                            {.spacing = 26, .padding = {16, 22, 40, 40}});
    return ui::row({ui::sized(tools, 64), ui::fill(page)}, {.spacing = 0});
}

CanvasArea::CanvasArea(const StoreOf<EditorFeature>& store, const std::shared_ptr<PagePicture>& picture)
    : Surface({canvas})
{
    const AddPagesMenu ways{store.sender(EditorFeature::UploadImages{}),
                            [=] { store.bind (&State::importingHistory)(true); },
                            [=](DocumentCaptureKind kind) { store.send(EditorFeature::NewCapture{kind}); }};
    m_invitation = new EmptyDocumentView(ways, [=](QStringList files) { store.send(EditorFeature::DropFiles{files}); });
    auto* empty = ui::column({m_invitation, ui::spacer()});
    auto* editing = workbench(store, picture);
    auto* hint = ui::text(tr("Select a page."), {.color = muted, .alignment = Qt::AlignHCenter});
    ui::column(this, {empty, editing, hint}, {.spacing = 0});
    // What is in here must not push the window wider or taller.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    // The hint needs both other tests to fail: the document has pages, yet the picture has no
    // size.
    store.observe(this, [=](const State& state) {
        const bool editable = picture->size().has_value();
        empty->setVisible(state.isEmpty());
        editing->setVisible(editable);
        hint->setVisible(!state.isEmpty() && !editable);
    });
}

// Half the spare width goes to either side, kept within 0 and 40. For an invitation that wants
// 400, a width of 440 gives 20, 600 gives 40 and 380 gives 0.
void CanvasArea::resizeEvent(QResizeEvent*)
{
    // In a narrow window the margins give way before the buttons do.
    const int margin = std::clamp((width() - m_invitation->sizeHint().width()) / 2, 0, 40);
    // Relies on the invitation lying directly in the column made for it in the constructor, whose
    // layout holds these margins.
    m_invitation->parentWidget()->layout()->setContentsMargins(margin, 40, margin, 40);
}

} // namespace lumagrid
