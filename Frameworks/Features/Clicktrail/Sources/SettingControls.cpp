/*
 * Connects widgets to fields of the settings in both directions: input becomes an `EditSettings`
 * action, and each observed state is written back to the widget.
 */
#include "SettingControls.h"

#include <Statehold/ClickMarkerRenderer.h>
#include <Stylekit/ColorWell.h>

namespace lumagrid {

QWidget* SettingControls::toggle(const QString& title, Field<bool> field) const
{
    return showing(new WorkspaceSwitch(title, setter(field)), field);
}

QWidget* SettingControls::text(const QString& title, Field<QString> field) const
{
    return ui::field(title, showing(new TextField(title, setter(field)), field));
}

QWidget* SettingControls::color(const QString& title, Field<QString> field) const
{
    auto* well = new ColorWell(title, [set = setter(field)](QColor color) { set(ClickMarkerRenderer::hex(color)); });
    // Text that is no valid colour shows as clear instead of failing.
    observe(well, [=](const ClicktrailSettings& settings) {
        well->setValue(ClickMarkerRenderer::color(settings.*field).value_or(WorkspaceTheme::clear));
    });
    return ui::field(title, well);
}

void SettingControls::observe(QWidget* owner, std::function<void(const ClicktrailSettings&)> render) const
{
    m_store.observe(owner, [render = std::move(render)](const auto& state) { render(state.clicktrail()); });
}

// Sets the enabled flag outright, so a second condition on the same control would overwrite the
// first. Qt keeps this flag when a parent is disabled and enabled again.
QWidget* SettingControls::when(const std::function<bool(const ClicktrailSettings&)>& applies, QWidget* control) const
{
    observe(control, [=](const ClicktrailSettings& settings) { control->setEnabled(applies(settings)); });
    return control;
}

} // namespace lumagrid
