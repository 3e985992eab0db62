/*
 * Builds the panel for the selected mark from the pieces that MarkControls supplies. Both of its
 * columns exist from the start, and the store's observer shows one of them: a hint with a paste
 * button when nothing is selected, or else the controls. The observer also sets the heading and
 * the style page to the kind of the mark.
 */
#include "AnnotationInspector.h"

#include "MarkControls.h"

#include <Stylekit/Stylekit.h>

namespace lumagrid {

using namespace WorkspaceTheme;

namespace {

// The kind is used as the index, so the titles must keep the order of Mark::Kind, and a new kind
// needs its title here, as the index is not checked.
QString kindTitle(Mark::Kind kind)
{
    return std::array{"Rectangle", "Ellipse", "Arrow",        "Line",       "Text",
                      "Redaction", "Blur",    "Click Marker", "Step Number"}[size_t(kind)];
}

/// Controls that unfold below their title, and fold up again when they go out of sight.
class Disclosure : public QWidget {
public:
    Disclosure(const QString& title, QWidget* content) : m_content(content)
    {
        ButtonStyle style = PlainButtonStyle(10);
        style.padding = 2;
        // isHidden() reads the content's own flag, so each click turns it round.
        m_title = ui::button(title, [this] { setExpanded(m_content->isHidden()); }, style);
        ui::column(this, {m_title, content});
        // Goes through setExpanded so that the arrow and the content start out in step.
        setExpanded(false);
    }

private:
    void hideEvent(QHideEvent*) override { setExpanded(false); }

    void setExpanded(bool expanded)
    {
        m_content->setVisible(expanded);
        m_title->setSymbol(expanded ? "chevron.down" : "chevron.right");
    }

    Button* m_title;
    QWidget* m_content;
};

} // namespace

AnnotationInspector::AnnotationInspector(const StoreOf<EditorFeature>& store, std::shared_ptr<PagePicture> picture)
{
    const MarkControls controls{store, std::move(picture)};
    auto* paste = ui::button(tr("Paste annotation"), store.sender(EditorFeature::PasteMark{}));
    auto* nothing =
        ui::column({ui::note(tr("Select an object on the canvas to edit it.")), ui::withHelp(paste, tr("Paste (⌘V)"))},
                   {.spacing = 12});

    auto* heading = ui::text({}, {.weight = QFont::DemiBold});
    auto* remove = ui::iconButton("trash", tr("Delete (⌫)"), store.sender(EditorFeature::DeleteSelection{}));
    // The kind doubles as the page number. The lambda holds its own copy of the controls, so pages
    // can still be made after this constructor has returned.
    auto* style = new Pages([controls](int kind) { return controls.style(Mark::Kind(kind)); });
    auto* selected = ui::column({ui::row({ui::fill(heading), remove}), controls.opacity(), controls.order(), style,
                                 new Disclosure(tr("Position and size"), controls.bounds()),
                                 ui::text(tr("Annotations are non-destructive and can be edited or removed later."),
                                          {.size = 10, .color = muted, .wraps = true})},
                                {.spacing = 14});
    ui::column(this, {nothing, selected});

    store.observe(this, [=](const EditorFeature::State& state) {
        const Mark* mark = state.mark();
        // Without a mark the heading and the style page keep their last values, which do not show
        // because their column is hidden.
        if (mark) {
            heading->setText(kindTitle(mark->kind));
            style->showPage(mark->kind);
        }
        nothing->setVisible(!mark);
        selected->setVisible(mark);
    });
}

} // namespace lumagrid
