/*
 * Builds the framing screen: a bar with cancel and apply, the canvas, and a side panel with mode,
 * level and size. Every control sends an action to the store, and observers bring the resulting
 * state back into the controls, so dragging on the canvas also updates the size fields and the
 * mode buttons. The region is held in fractions of the image; only the size fields convert it to
 * pixels.
 */
#include "FramingEditor.h"

#include "FramingCanvas.h"
#include "FramingLevelStepper.h"

#include <QKeyEvent>

namespace lumagrid {

using namespace WorkspaceTheme;
using State = EditorFeature::State;
using Mode = PageFraming::Mode;

namespace {

// Key_Return is the main key, Key_Enter the one on the keypad.
bool isReturn(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

/// A number of pixels that counts only once it is complete: its first digits alone would shrink the region and move it.
class SizeField : public TextField {
public:
    SizeField(const QString& name, std::function<void(double)> set) : TextField(name, nullptr)
    {
        setFont(monospacedFont(11));
        setFrame(false);
        setTextMargins({});
        // Qt reports this on Return and also when the field loses the focus, so leaving the field
        // commits the entry too.
        connect(this, &QLineEdit::editingFinished, this, [this, set = std::move(set)] {
            bool valid = false;
            const int pixels = locale().toInt(text(), &valid);
            // A field that was only visited must not send its rounded number, as this would alter
            // the region and switch the mode to custom.
            if (isModified() && valid)
                set(pixels);
            // The flag has to be cleared before setValue, which leaves a modified text alone. The
            // field then shows the latest value from the store, so an entry that is no number is
            // undone and one that was clamped shows its real size.
            setModified(false);
            setValue(m_pixels);
        });
    }

    void setValue(double pixels)
    {
        // The value is kept even while the user types, ready to be shown when the entry ends.
        m_pixels = pixels;
        if (!isModified())
            TextField::setValue(QString::number(std::round(pixels), 'f', 0));
    }

private:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The Return that ends an entry does not also apply the framing.
        const bool endsEntry = isModified() && isReturn(*event);
        TextField::keyPressEvent(event);
        // An accepted event does not travel up to FramingEditor, whose keyPressEvent would apply
        // the framing.
        if (endsEntry)
            event->accept();
    }

    double m_pixels = 0;
};

QWidget* sizeFields(const StoreOf<EditorFeature>& store, const std::shared_ptr<PagePicture>& picture)
{
    const auto pixelSize = [=] { return picture->size().value_or(QSize(1, 1)); };
    const auto resize = [=](double width, double height) {
        const FrameCrop& old = store->framingRegion;
        // The region grows or shrinks about its centre. On an image 1000 pixels wide, typing 600
        // for a region with x 0.2 and width 0.4 gives width 0.6 and x 0.2 + (0.4 - 0.6) / 2 = 0.1,
        // so the centre stays at 0.4. The reducer clamps the outcome and sets the mode to custom.
        store.send(EditorFeature::SetFramingRegion{
            {old.x + (old.width - width) / 2, old.y + (old.height - height) / 2, width, height}});
    };
    auto* width = new SizeField("W", [=](double w) { resize(w / pixelSize().width(), store->framingRegion.height); });
    auto* height = new SizeField("H", [=](double h) { resize(store->framingRegion.width, h / pixelSize().height()); });
    const auto boxed = [](SizeField* field) {
        auto* label = ui::text(field->accessibleName(), {.size = 9, .weight = QFont::Medium, .color = muted});
        return ui::fill(
            ui::row({label, ui::fill(field)}, {.spacing = 2, .padding = {8, 1}, .box = {sidebar, border, 5}}));
    };
    auto* fields = ui::row({boxed(width), ui::text("×", {.size = 10, .color = muted}), boxed(height)}, {.spacing = 2});
    store.observe(fields, [=](const State& state) {
        width->setValue(state.framingRegion.width * pixelSize().width());
        height->setValue(state.framingRegion.height * pixelSize().height());
    });
    return fields;
}

Button* modeButton(const StoreOf<EditorFeature>& store, const QString& title, Mode mode)
{
    auto* button = ui::button(title, store.sender(EditorFeature::SetFramingMode{mode}));
    // The look follows the state rather than the click, since dragging the frame or typing a size
    // changes the mode as well.
    store.observe(button, [=](const State& state) {
        ButtonStyle style = WorkspaceButtonStyle(state.framingMode == mode, true);
        style.fontSize = 11;
        style.padding = 2;
        button->setButtonStyle(style);
    });
    return button;
}

QWidget* panel(const StoreOf<EditorFeature>& store, const std::shared_ptr<PagePicture>& picture)
{
    const auto section = [](const QString& title, QWidget* content) {
        return ui::column({ui::text(title, {.size = 11, .weight = QFont::Medium}), content}, {.spacing = 7});
    };
    const TextStyle small{.size = 10, .color = muted, .wraps = true};
    auto* focus = modeButton(store, tr("Focus on action"), Mode::focus);
    auto* summary = ui::text({}, {.size = 11});
    auto* stepper =
        new FramingLevelStepper([=](FramingLevel level) { store.send(EditorFeature::SetFramingLevel{level}); });
    auto* level = section(tr("Focus level"), ui::row({ui::fill(summary), stepper}));
    auto* content = ui::column(
        {ui::column(
             {ui::text(tr("Framing"), {.weight = QFont::DemiBold}), ui::text(tr("Zoom in on the action area."), small)},
             {.spacing = 3}),
         ui::divider(),
         section(tr("Mode"), ui::row({{focus, 3}, {modeButton(store, tr("Custom"), Mode::custom), 2}}, {.spacing = 4})),
         level, section(tr("Frame size"), sizeFields(store, picture)),
         ui::text(tr("Drag the frame or its corner handles to fine-tune the result."), small), ui::spacer()},
        {.spacing = 15, .padding = 14});

    // Focus mode is offered only for a page with a focus point, and the level is shown only in
    // that mode, as a custom region does not depend on it.
    store.observe(content, [=](const State& state) {
        focus->setVisible(state.frame() && state.frame()->focusPoint());
        level->setVisible(state.framingMode == Mode::focus);
        summary->setText(localized(title(state.framingLevel)));
        stepper->setValue(state.framingLevel);
    });
    return ui::sized(content, 216);
}

} // namespace

FramingEditor::FramingEditor(const StoreOf<EditorFeature>& store, const std::shared_ptr<PagePicture>& picture)
    : m_store(store)
{
    auto* heading = ui::column({ui::text(tr("Adjust framing"), {.size = 13, .weight = QFont::DemiBold}),
                                ui::caption(tr("Drag the frame or its corner handles."))},
                               {.spacing = 2});
    auto* cancel = ui::button(tr("Cancel"), store.sender(EditorFeature::CancelFraming{}));
    auto* apply =
        ui::button(tr("Apply framing"), store.sender(EditorFeature::ApplyFraming{}), WorkspaceButtonStyle(true));
    auto* bar = ui::row(
        {new Symbol("crop"), {heading, 1, Qt::AlignVCenter}, cancel->setSymbol("xmark"), apply->setSymbol("checkmark")},
        {.spacing = 10, .padding = {14, 0}});
    auto* canvas =
        new FramingCanvas(picture, [=](FrameCrop region) { store.send(EditorFeature::SetFramingRegion{region}); });
    ui::column(
        this,
        {ui::sized(bar, 0, 56), ui::divider(),
         ui::fill(ui::row({ui::fill(canvas), ui::divider(Qt::Vertical), panel(store, picture)}, {.spacing = 0}))},
        {.spacing = 0});
    // A click on an empty part of the screen takes the focus from a size field, which ends its
    // entry and lets Escape and Return arrive here directly.
    setFocusPolicy(Qt::ClickFocus);

    store.observe(this, [=](const State& state) {
        // The focus point is marked only in focus mode. The test for a frame comes before the
        // pointer is used, since there may be none.
        const bool focused = state.framingMode == Mode::focus && state.frame();
        canvas->setValue(state.framingRegion, focused ? state.frame()->focusPoint() : std::nullopt);
    });
}

// Besides its own keys, this gets those that a focused child leaves unaccepted.
void FramingEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        m_store.send(EditorFeature::CancelFraming{});
    else if (isReturn(*event))
        m_store.send(EditorFeature::ApplyFraming{});
    else
        QWidget::keyPressEvent(event);
}

} // namespace lumagrid
