#pragma once

#include <Pixelkern/Netprefs.h>

#include <QWidget>

#include <functional>

namespace lumagrid {

/// The controls for one set of capture options. Each edit reports the whole value.
class NetprefsForm : public QWidget {
public:
    explicit NetprefsForm(std::function<void(Netprefs)> onChange);
    void setValue(const Netprefs& options);

private:
    void resizeEvent(QResizeEvent*) override;

    /// A callback that reports the options with one member replaced.
    template <class T> std::function<void(T)> setter(T Netprefs::* member);
    /// Keeps `control` showing that member.
    template <class Control, class T> Control* showing(Control* control, T Netprefs::* member);
    template <class T> auto* choice(const QString& name, T Netprefs::* member);
    QWidget* formatChoice();
    QWidget* delayControls();
    QWidget* blocker(const QString& title, bool Netprefs::* member);
    QWidget* qualityBlock();

    std::function<void(Netprefs)> m_onChange;
    Netprefs m_options;
    std::vector<std::function<void()>> m_updates;
    /// The pairs of controls that stand one above the other when the form is narrow.
    std::vector<QWidget*> m_widePairs;
};

} // namespace lumagrid
