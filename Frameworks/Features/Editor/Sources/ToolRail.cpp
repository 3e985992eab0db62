/*
 * Lays out the rail's buttons once and lets the store decide how they look. Clicks send actions or
 * write the zoom, and observers answer with the highlighted tool, the enabled undo and redo, and
 * the percentage. The rail paints its own rounded box and shadow, so the widget is larger than the
 * box by shadowMargin on each side.
 */
#include "ToolRail.h"

#include <Stylekit/Stylekit.h>

#include <QPainter>

namespace lumagrid {

using namespace WorkspaceTheme;
using State = EditorFeature::State;

static constexpr int buttonSize = 30;

static ButtonStyle railStyle(bool active)
{
    return {.box = {.fill = active ? accent : clear, .radius = 6},
            .color = active ? white : ink,
            .height = buttonSize,
            .padding = 0,
            .symbolSize = 14};
}

static Button* railButton(const QString& symbol, const QString& help, std::function<void()> action)
{
    auto* button = ui::sized(ui::iconButton(symbol, help, std::move(action), railStyle(false)), buttonSize);
    // At their full height they do not all fit the smallest window.
    button->setMinimumHeight(20);
    return button;
}

static bool isActive(EditorTool tool, const State& state)
{
    // A temporary pan darkens the chosen tool, though activeTool still names it. Framing has a
    // flag of its own because it leaves activeTool as it was.
    if (tool == EditorTool::pan)
        return state.panning();
    return tool == EditorTool::framing ? state.framing : state.activeTool == tool && !state.temporaryPan;
}

static Button* toolButton(const StoreOf<EditorFeature>& store, EditorTool tool)
{
    const bool letter = tool == EditorTool::text;
    auto* button =
        railButton(letter ? QString() : icon(tool), help(tool), store.sender(EditorFeature::SelectTool{tool}));
    if (letter)
        button->setText("T");
    store.observe(button, [=](const State& state) {
        button->setButtonStyle(railStyle(isActive(tool, state)));
        button->setAccessibleDescription(isActive(tool, state) ? tr("Selected") : QString());
        if (letter) {
            QFont serif("serif");
            serif.setPixelSize(16);
            button->setFont(serif);
        }
    });
    return button;
}

ToolRail::ToolRail(const StoreOf<EditorFeature>& store)
{
    const auto setZoom = store.bind(&State::zoom);
    // The zoom is read at the click, not when the button is made. From 3.9 a step of 0.25 gives
    // 4.15, which is cut to 4.
    const auto zoomBy = [=](double step) { return [=] { setZoom(std::clamp(store->zoom + step, 0.25, 4.0)); }; };
    auto* undo = railButton("arrow.uturn.backward", tr("Undo (⌘Z)"), store.sender(EditorFeature::Undo{}));
    auto* redo = railButton("arrow.uturn.forward", tr("Redo (⇧⌘Z)"), store.sender(EditorFeature::Redo{}));
    auto* percentage = ui::button([=] { setZoom(1.0); },
                                  {.box = {.radius = 6}, .color = muted, .height = 18, .padding = 0, .fontSize = 9});

    std::vector<ui::Item> items;
    for (const auto tool : allCases<EditorTool>())
        items.emplace_back(toolButton(store, tool));
    items.insert(items.end(),
                 {ui::gap(8), undo, redo, ui::gap(8), railButton("plus.magnifyingglass", tr("Zoom in"), zoomBy(0.25)),
                  ui::sized(ui::withHelp(percentage, tr("Reset zoom")), buttonSize),
                  railButton("minus.magnifyingglass", tr("Zoom out"), zoomBy(-0.25))});
    // The padding keeps the buttons off the room for the shadow: 6 + 5 = 11 and 6 + 4 = 10.
    ui::column(this, items, {.spacing = 4, .padding = {shadowMargin + 5, shadowMargin + 4}});

    store.observe(this, [=](const State& state) {
        undo->setEnabled(state.canUndo());
        redo->setEnabled(state.canRedo());
        percentage->setText(tr("%1%").arg(qRound(state.zoom * 100)));
        percentage->setAccessibleDescription(percentage->text());
    });
}

void ToolRail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect box = rect().marginsRemoved(ui::Padding(shadowMargin));
    // Five faint boxes on top of each other make the shadow: only the widest covers the outer rim,
    // at 2 percent black, and where all five overlap they add up to about 10. Shifted down by 2,
    // the widest reaches 4 + 2 = 6 below the box, which is all of shadowMargin.
    for (int spread = 4; spread >= 0; --spread)
        RoundedBox{.fill = withOpacity(Qt::black, 0.02), .radius = 9.0 + spread}.paint(
            painter, box.marginsAdded(ui::Padding(spread)).translated(0, 2));
    RoundedBox{.fill = white, .radius = 9}.paint(painter, box);
}

} // namespace lumagrid
