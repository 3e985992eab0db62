#pragma once

#include "ClicktrailFeature.h"

#include <Stylekit/Stylekit.h>

namespace lumagrid {

/// Makes controls that each show and edit one field of the click-capture settings.
class SettingControls {
public:
    template <class Value> using Field = Value ClicktrailSettings::*;

    explicit SettingControls(StoreOf<ClicktrailFeature> store) : m_store(std::move(store)) {}

    QWidget* toggle(const QString& title, Field<bool> field) const;
    QWidget* text(const QString& title, Field<QString> field) const;
    QWidget* color(const QString& title, Field<QString> field) const;
    template <class Value> QWidget* choice(const QString& title, Field<Value> field) const
    {
        return ui::field(title, showing(new WorkspaceChoice<Value>(title, setter(field)), field));
    }

    void edit(std::function<void(ClicktrailSettings&)> change) const
    {
        m_store.send(ClicktrailFeature::EditSettings{std::move(change)});
    }
    /// A callback that writes its argument to the field.
    template <class Value> std::function<void(Value)> setter(Field<Value> field) const
    {
        return [*this, field](Value value) { edit([=](ClicktrailSettings& settings) { settings.*field = value; }); };
    }
    void observe(QWidget* owner, std::function<void(const ClicktrailSettings&)> render) const;
    /// Lets `control` be used only while `applies` holds of the settings.
    QWidget* when(const std::function<bool(const ClicktrailSettings&)>& applies, QWidget* control) const;

private:
    template <class Control, class Value> Control* showing(Control* control, Field<Value> field) const
    {
        observe(control, [=](const ClicktrailSettings& settings) { control->setValue(settings.*field); });
        return control;
    }

    StoreOf<ClicktrailFeature> m_store;
};

} // namespace lumagrid
