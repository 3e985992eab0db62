#pragma once

#include "Button.h"

namespace lumagrid {

/// A row of a sidebar, marked with a bar while it is the selected one.
class NavigationButton : public Button {
public:
    NavigationButton(const QString& title, const QString& symbol, std::function<void()> action,
                     const QString& badge = {});
    void setSelected(bool selected);

private:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace lumagrid
