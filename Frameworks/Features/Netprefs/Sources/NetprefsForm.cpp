/*
 * Builds the option controls and keeps them in step with one Netprefs value. An edit copies the
 * current options, changes one member and hands the whole value to m_onChange, leaving m_options
 * alone. The controls follow only when the owner calls setValue(), which stores the value and runs
 * the updates that each control registered while it was built.
 */
#include "NetprefsForm.h"

#include <Lensbase/ImageEncoding.h>
#include <Stylekit/Stylekit.h>

#include <QBoxLayout>

namespace lumagrid {

using namespace WorkspaceTheme;

static constexpr RoundedBox tile{white, border, controlRadius};
static constexpr int narrowWidth = 320;

// The Ignored policy makes the layout disregard each half's preferred width, so only the equal
// stretch counts.
static QWidget* pair(QWidget* left, QWidget* right)
{
    // Equal halves, whatever they show.
    for (QWidget* half : {left, right})
        half->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return ui::row({ui::fill(left), ui::fill(right)});
}

// Reads m_options when the edit happens, not when the control is built, so that an edit builds on
// the latest value given to setValue().
template <class T> std::function<void(T)> NetprefsForm::setter(T Netprefs::* member)
{
    return [this, member](T value) {
        Netprefs options = m_options;
        options.*member = value;
        m_onChange(options);
    };
}

template <class Control, class T> Control* NetprefsForm::showing(Control* control, T Netprefs::* member)
{
    m_updates.emplace_back([=, this] { control->setValue(m_options.*member); });
    return control;
}

// The return type is deduced, so this definition has to stand above every use of it in this file.
template <class T> auto* NetprefsForm::choice(const QString& name, T Netprefs::* member)
{
    return showing(new WorkspaceChoice<T>(name, setter(member)), member);
}

NetprefsForm::NetprefsForm(std::function<void(Netprefs)> onChange) : m_onChange(std::move(onChange))
{
    // A bool has no named cases to list, so the values and their labels are given here.
    auto* area = new WorkspaceChoice<bool>(
        tr("Area"), {false, true}, [](bool fullPage) { return fullPage ? "Full page" : "Viewport"; },
        setter(&Netprefs::fullPage));
    auto* size = pair(ui::field(tr("Device"), choice(tr("Device"), &Netprefs::device), "display"),
                      ui::field(tr("Area"), showing(area, &Netprefs::fullPage), "camera"));
    auto* timing = pair(ui::field(tr("Wait until"), choice(tr("Wait until"), &Netprefs::wait), "stopwatch"),
                        ui::field(tr("Delay"), delayControls(), "clock"));
    auto* output = pair(ui::field(tr("Cookies"), choice(tr("Cookies"), &Netprefs::cookies), "circle.dotted"),
                        ui::field(tr("Format"), formatChoice(), "photo"));
    auto* blocking =
        pair(blocker(tr("Block ads"), &Netprefs::blockAds), blocker(tr("Block trackers"), &Netprefs::blockTrackers));
    ui::column(this, {size, timing, output, blocking, qualityBlock()}, {.spacing = 10});
    // The Device and Area pair is left out and stays side by side at any width.
    m_widePairs = {timing, output, blocking};
}

void NetprefsForm::setValue(const Netprefs& options)
{
    m_options = options;
    for (const auto& update : m_updates)
        update();
}

// At a width of 319 the pairs stack, at 320 they stand side by side. The cast relies on ui::row()
// using a QBoxLayout.
void NetprefsForm::resizeEvent(QResizeEvent*)
{
    const auto direction = width() < narrowWidth ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    for (const QWidget* pair : m_widePairs)
        static_cast<QBoxLayout*>(pair->layout())->setDirection(direction);
}

QWidget* NetprefsForm::formatChoice()
{
    auto* format = choice(tr("Format"), &Netprefs::format);
    // Runs on each setValue(), after the update from choice() that sets the value, because updates
    // run in the order they were added. WebP is offered only while the encoder supports it.
    m_updates.emplace_back([format] {
        auto formats = allCases<Netprefs::Format>();
        if (!ImageEncoding::supportsWebP())
            formats.removeOne(Netprefs::Format::webp);
        format->setValues(formats);
    });
    return format;
}

QWidget* NetprefsForm::delayControls()
{
    // The typed number is in the displayed unit, so it goes through setDisplayedDelay() and cannot
    // use setter(), which writes a member directly.
    const auto setDelay = [this](double value) {
        Netprefs options = m_options;
        options.setDisplayedDelay(value);
        m_onChange(options);
    };
    auto* delay = new NumberField(tr("Delay"), setDelay, 3);
    delay->setPlaceholderText("0");
    m_updates.emplace_back([=, this] { delay->setValue(m_options.displayedDelay()); });
    return ui::row({ui::fill(delay), ui::sized(choice(tr("Delay unit"), &Netprefs::delayUnit), 110)}, {.spacing = 6});
}

QWidget* NetprefsForm::blocker(const QString& title, bool Netprefs::* member)
{
    auto* row = ui::row({new Symbol("shield", 10, muted), ui::fill(ui::text(title, {.size = 10})),
                         showing(new WorkspaceSwitch(title, setter(member), false), member)},
                        {.spacing = 6, .padding = {8, 0}, .box = tile});
    return ui::sized(row, 0, 26);
}

QWidget* NetprefsForm::qualityBlock()
{
    // The slider reports a double, while quality is stored as a whole number: 79.6 becomes 80.
    auto* slider = new Slider(tr("Quality"), 1, 100, 1,
                              [set = setter(&Netprefs::quality)](double value) { set(qRound64(value)); });
    auto* number = ui::sized(ui::text({}, {.size = 10, .alignment = Qt::AlignRight}), 24);
    auto* controls = ui::row({ui::fill(showing(slider, &Netprefs::quality)), number}, {.padding = {8, 0}, .box = tile});
    auto* block = ui::field(tr("Quality"), ui::sized(controls, 0, 30), "photo.badge.checkmark");
    // PNG greys out the whole block and explains why in a tooltip. The stored quality is kept, so
    // it is back in effect when another format is chosen.
    m_updates.emplace_back([=, this] {
        const bool lossless = m_options.format == Netprefs::Format::png;
        number->setText(QString::number(m_options.quality));
        block->setEnabled(!lossless);
        block->setToolTip(lossless ? tr("PNG is lossless and ignores the quality value.") : QString());
    });
    return block;
}

} // namespace lumagrid
