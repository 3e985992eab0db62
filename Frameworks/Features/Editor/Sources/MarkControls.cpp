/*
 * Builds the controls that show and edit the selected annotation. A builder makes its control with
 * a callback that wraps the new value in a change type and passes it to change(), which sends the
 * edit for the mark selected at that moment. showing() closes the circle: it observes the store
 * and writes the mark's value back into the control. Bounds are stored as fractions of the image
 * and some properties may be missing, so the builders turn them into percent, pixels or the
 * renderer's defaults for display.
 */
#include "MarkControls.h"

#include "TypedValue.h"

#include <Stylekit/Stylekit.h>

#include <QTimer>

namespace lumagrid {

using State = EditorFeature::State;

namespace {

constexpr int narrow = 80;

QWidget* section(const QString& title, QWidget* content)
{
    return ui::column({ui::text(title, {.size = 10, .color = WorkspaceTheme::muted}), content}, {.spacing = 5});
}

QWidget* sliderSection(const QString& title, Slider* slider, Label* value, int valueWidth)
{
    return section(title, ui::row({ui::fill(slider), ui::sized(value, valueWidth)}));
}

Label* valueLabel()
{
    return ui::text({}, {.size = 11, .alignment = Qt::AlignRight});
}

/// Cut to a whole number, without 0.57 of a hundred becoming 56.
QString wholeNumber(double value)
{
    return QString::number(std::trunc(value + 1e-9), 'f', 0);
}

} // namespace

// The mark is looked up at the time of the edit, so one control serves whichever mark is selected,
// and with none selected nothing is sent. With typed set, successive edits join into one undo step
// until the field is left.
void MarkControls::change(const MarkChange& change, bool typed) const
{
    if (const Mark* mark = store->mark())
        store.send(EditorFeature::Edit{FrameChange::Mark{mark->id, change}, typed});
}

template <class Change> auto MarkControls::changing(bool typed) const
{
    // Copies the whole struct, store and picture included, because the callback runs long after
    // the MarkControls that built it may be gone.
    return [*this, typed](const auto& value) { change(Change{value}, typed); };
}

template <class Control> Control* MarkControls::showing(Control* control, auto read) const
{
    store.observe(control, [=](const State& state) {
        if (const Mark* mark = state.mark()) {
            // The control's type picks the way in: a label takes text, a text field goes through
            // showTypedValue so that a late update does not overwrite what is being typed, and the
            // rest take a value. With no mark selected the control keeps what it last showed.
            if constexpr (std::is_same_v<Control, Label>)
                control->setText(read(*mark));
            else if constexpr (std::is_same_v<Control, TextField>)
                showTypedValue(control, read(*mark), state, mark->id);
            else
                control->setValue(read(*mark));
        }
    });
    return control;
}

QWidget* MarkControls::text(const QString& title) const
{
    auto* field = new TextField(title, changing<MarkChange::Text>(true), tr("Text"));
    store.observe(field, [field](const State& state) {
        const Mark* mark = state.mark();
        // The field remembers the mark it was last focused for. Without that, each state change
        // during typing would select the whole text again and the next key would replace it.
        if (!mark || state.typingInto != mark->id || field->property("typingInto") == mark->id)
            return;
        field->setProperty("typingInto", mark->id);
        // Once the inspector shows the annotation's tab, which may come later in this round of updates.
        QTimer::singleShot(0, field, [field] {
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
        });
    });
    return section(title, showing(field, [](const Mark& mark) { return mark.text; }));
}

template <class Change> QWidget* MarkControls::color(const QString& title, auto read) const
{
    const QStringList names{"Red", "Orange", "Green", "Blue", "Purple", "Black", "White"};
    return section(title,
                   showing(new WorkspaceChoice<QString>(title, names, std::identity(), changing<Change>()), read));
}

template <class Change> QWidget* MarkControls::number(const QString& title, auto read) const
{
    return ui::sized(section(title, showing(new NumberField(title, changing<Change>(true), 1), read)), narrow);
}

template <class Change> QWidget* MarkControls::percent(const QString& title, double Mark::* property) const
{
    // Typing 150 is clamped to 100 and sent as 1, and the stored 1 shows as 100 again.
    auto* field =
        new NumberField(title, [*this](double value) { change(Change{std::clamp(value, 0.0, 100.0) / 100}, true); }, 1);
    field->setShowsTrailingZeros(true);
    showing(field, [property](const Mark& mark) { return mark.*property * 100; });
    return ui::row({ui::sized(ui::text(title, {.size = 10}), 12), ui::fill(field)}, {.spacing = 3});
}

std::function<MarkRenderer::Defaults()> MarkControls::drawnWith() const
{
    // What the page shows for a mark that names no size, so that typing the number shown changes nothing.
    return [picture = picture] { return MarkRenderer::defaults(picture->size().value_or(QSize())); };
}

QWidget* MarkControls::roundSize(const QString& title, double share) const
{
    // The fallback of one pixel keeps the divisions below defined when the page has no image.
    const auto image = [picture = picture] { return picture->size().value_or(QSize(1, 1)); };
    // Turns the number shown into a diameter and that into fractions of each side. With a share of
    // 0.5 on an image of 1000 by 500 pixels, a radius of 20 gives a diameter of 40, stored as 0.04
    // by 0.08, which is round in pixels; read turns 0.04 back into 20. A radius of 1 would give a
    // diameter of 2 and is raised to the least one, 4.
    const auto resize = [=, *this](double value) {
        const double diameter = std::max(value / share, 4.0);
        change(MarkChange::Size{diameter / image().width(), diameter / image().height()}, true);
    };
    const auto read = [=](const Mark& mark) { return std::round(mark.width * image().width() * share); };
    return section(title, showing(new NumberField(title, resize, 1), read));
}

QWidget* MarkControls::opacity() const
{
    const auto read = [](const Mark& mark) { return mark.opacity.value_or(1); };
    return sliderSection(
        "Opacity", showing(new Slider("Opacity", 0.05, 1, 0.01, changing<MarkChange::Opacity>()), read),
        showing(valueLabel(), [=](const Mark& mark) { return wholeNumber(read(mark) * 100) + '%'; }), 34);
}

QWidget* MarkControls::blurStrength() const
{
    const auto read = [fallback = drawnWith()](const Mark& mark) {
        return mark.blurStrength.value_or(fallback().blurStrength);
    };
    return sliderSection("Blur strength",
                         showing(new Slider("Blur strength", 2, 80, 1, changing<MarkChange::BlurStrength>()), read),
                         showing(valueLabel(), [=](const Mark& mark) { return wholeNumber(read(mark)); }), 28);
}

QWidget* MarkControls::order() const
{
    const auto button = [this](const QString& title, const QString& help, EditorShortcut::Command command) {
        const ButtonStyle style{.padding = 4, .fontSize = 11, .wide = true};
        return ui::fill(ui::withHelp(ui::button(title, store.sender(EditorShortcut{command}), style), help));
    };
    return section("Order",
                   ui::row({button(tr("Send backward"), tr("Send backward ([)"), EditorShortcut::backward),
                            button(tr("Bring forward"), tr("Bring forward (])"), EditorShortcut::forward)},
                           {.spacing = 6}));
}

QWidget* MarkControls::style(Mark::Kind kind) const
{
    const auto outline = [](const Mark& mark) { return mark.color.value_or("Red"); };
    // A marker without a fill color shows its border color, and one without either shows red for
    // both.
    const auto fill = [=](const Mark& mark) { return mark.fillColor.value_or(outline(mark)); };
    const auto fontSize = [fallback = drawnWith()](const Mark& mark) {
        return mark.fontSize.value_or(std::round(fallback().fontSize));
    };
    const auto strokeWidth = [fallback = drawnWith()](const Mark& mark) {
        return mark.strokeWidth.value_or(std::round(fallback().strokeWidth * 10) / 10);
    };
    const auto ink = [&](const QString& title) { return color<MarkChange::Color>(title, outline); };
    const auto rows = [](QWidget* first, QWidget* second) { return ui::column({first, second}, {.spacing = 14}); };

    // The widgets are made inside the chosen case only; made ahead, the controls of the other
    // kinds would be left without a parent while still observing the store.
    switch (kind) {
    case Mark::Kind::text:
        return rows(text("Text"), ui::row({number<MarkChange::FontSize>("Size", fontSize), ui::fill(ink("Color"))}));
    case Mark::Kind::blur: return blurStrength();
    case Mark::Kind::clickMarker:
        return rows(ui::row({ui::fill(ink("Border")), ui::fill(color<MarkChange::FillColor>("Background", fill))}),
                    roundSize("Size", 1));
    case Mark::Kind::stepNumber:
        return rows(ui::row({ui::fill(text("Label")), ui::sized(roundSize("Radius", 0.5), narrow)}), ink("Color"));
    default: return ui::row({ui::fill(ink("Color")), number<MarkChange::StrokeWidth>("Width", strokeWidth)});
    }
}

QWidget* MarkControls::bounds() const
{
    return ui::column(
        {ui::row({percent<MarkChange::X>("X", &Mark::x), percent<MarkChange::Y>("Y", &Mark::y)}),
         ui::row({percent<MarkChange::Width>("W", &Mark::width), percent<MarkChange::Height>("H", &Mark::height)})});
}

} // namespace lumagrid
