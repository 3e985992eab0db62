/*
 * Makes the setting controls that both setup screens share. Each function builds its widgets and
 * registers an observer that copies the state into them, while input goes the other way, through
 * store.edit for plain settings or as an action where the reducer has to decide. A control
 * therefore shows what the store holds, not what was last typed. Lengths of time are stored in
 * seconds with the unit beside them, and the helpers at the top convert between that and the
 * number shown.
 */
#include "SetupControls.h"

#include <Feedpicker/SourceSummary.h>
#include <Lensbase/KeyNames.h>
#include <Stylekit/KeyRecorder.h>

#include <QDateTimeEdit>
#include <QWheelEvent>

namespace lumagrid {

using namespace WorkspaceTheme;
using Feature = TickshutterFeature;
using State = Feature::State;

namespace {

/// A callback that writes its argument into one of the interval settings.
template <class T> auto setter(const SetupControls::Store& store, T TickshutterSettings::* field)
{
    return [=](const auto& value) {
        store.edit([=](State& state) {
            state.editTickshutter([&](TickshutterSettings& settings) { settings.*field = T(value); });
        });
    };
}

/// A length of time in the settings, and the unit in which it is shown.
struct TimeSetting {
    double TickshutterSettings::* length;
    QString TickshutterSettings::* unit;
    std::span<const CaptureTimeUnit> units;

    // The stored unit is text, so it is resolved against the permitted units, with the length at
    // hand to help the choice.
    CaptureTimeUnit unitIn(const TickshutterSettings& settings) const
    {
        return resolve(settings.*unit, settings.*length, units);
    }
    double numberIn(const TickshutterSettings& settings) const { return value(unitIn(settings), settings.*length); }
};

using Setting = TickshutterConfiguration::Setting;

/// Marks the field whose value keeps the run from starting.
void markProblem(TextField* field, const State& state, Setting setting)
{
    const auto problem = state.running() ? std::nullopt : state.problem();
    field->setProblem(problem && problem->setting == setting ? std::optional(localized(problem->message))
                                                             : std::nullopt);
}

QWidget* timeField(const SetupControls::Store& store, const QString& title, TimeSetting setting, Setting checked)
{
    // Number and unit are written in one edit, because the length in seconds depends on both. An
    // observer that saw just one of them changed would show a wrong number.
    const auto set = [=](double number, CaptureTimeUnit unit) {
        store.edit([=](State& state) {
            state.editTickshutter([&](TickshutterSettings& settings) {
                settings.*setting.length = seconds(unit, number);
                settings.*setting.unit = rawValue(unit);
            });
        });
    };
    // The unit is read when the number is typed, not when the field is built, so a unit picked
    // since then counts.
    auto* number = new NumberField(title, [=](double typed) { set(typed, setting.unitIn(store->tickshutter())); }, 3);
    // The number stays when the unit changes: people type 5 and then pick "minutes".
    auto* unit = new WorkspaceChoice<CaptureTimeUnit>(
        tr("%1 unit").arg(title), {setting.units.begin(), setting.units.end()},
        [](CaptureTimeUnit one) { return rawValue(one); },
        [=](CaptureTimeUnit chosen) { set(setting.numberIn(store->tickshutter()), chosen); });
    auto* field = ui::field(title, ui::row({ui::fill(number), ui::sized(unit, 110)}, {.spacing = 6}));
    store.observe(field, [=](const State& state) {
        number->setValue(setting.numberIn(state.tickshutter()));
        unit->setValue(setting.unitIn(state.tickshutter()));
        markProblem(number, state, checked);
    });
    return field;
}

// A subclass is needed to override the wheel handler and to reach lineEdit(), which is protected
// in Qt's spin boxes.
class DateTimeField : public QDateTimeEdit {
public:
    DateTimeField()
    {
        setDisplayFormat("yyyy-MM-dd  HH:mm:ss");
        setButtonSymbols(NoButtons);
        // Strong focus takes Tab and clicks but not the wheel, so scrolling past cannot move the
        // focus here either.
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(controlHeight);
        lineEdit()->setTextMargins(4, 0, 0, 0);
    }

private:
    // Scrolling the form must not change what passes under the pointer.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

} // namespace

QWidget* SetupControls::sourceCard(const Store& store)
{
    const ButtonStyle wide = WorkspaceButtonStyle(false, true);
    auto* choose = ui::button(tr("Choose Source…"), store.sender(Feature::ChooseSource{}), wide)->setSymbol("window");
    // This button does more than choose: once an area is confirmed, the reducer starts the run if
    // the settings permit it.
    auto* area =
        ui::button(tr("Custom Area…"), store.sender(Feature::ChooseSource{.area = true}), wide)->setSymbol("crop");
    area->setToolTip(tr("Place an area on the screen and start from there"));
    return new Card(tr("Source"), "display",
                    {new SourceSummary(store.scope<Feature::Sources>(&State::sources)), ui::pair(choose, area)});
}

QWidget* SetupControls::count(const Store& store)
{
    auto* number = new NumberField(tr("Number of screenshots"), setter(store, &TickshutterSettings::count));
    store.observe(number, [=](const State& state) {
        number->setValue(double(state.tickshutter().count));
        markProblem(number, state, Setting::count);
    });
    return ui::field(number->accessibleName(), number);
}

QWidget* SetupControls::interval(const Store& store, const QString& title)
{
    return timeField(store, title, {&TickshutterSettings::interval, &TickshutterSettings::intervalUnit, intervalUnits},
                     Setting::interval);
}

QWidget* SetupControls::duration(const Store& store)
{
    return timeField(store, tr("Run for"),
                     {&TickshutterSettings::duration, &TickshutterSettings::durationUnit, durationUnits},
                     Setting::duration);
}

QWidget* SetupControls::endTime(const Store& store)
{
    auto* time = new DateTimeField;
    time->setAccessibleName(tr("Stop at"));
    QObject::connect(
        time, &QDateTimeEdit::dateTimeChanged, time,
        [set = setter(store, &TickshutterSettings::endTime)](const QDateTime& typed) { set(Date::from(typed)); });
    store.observe(time, [=](const State& state) {
        // setDateTime emits dateTimeChanged, which would write the value straight back into the
        // store from within its own observer; the blocker prevents that.
        const QSignalBlocker quiet(time);
        // An equal value is not set again, so an update caused by typing here leaves the field
        // alone.
        if (const QDateTime end = state.tickshutter().endTime.toDateTime(); end != time->dateTime())
            time->setDateTime(end);
    });
    return ui::field(time->accessibleName(), time);
}

QWidget* SetupControls::countdown(const Store& store)
{
    auto* number =
        new NumberField(tr("Countdown"), [set = setter(store, &TickshutterSettings::countdown)](double typed) {
            set(std::max<qint64>(0, qint64(typed)));
        });
    store.observe(number, [=](const State& state) { number->setValue(double(state.tickshutter().countdown)); });
    return ui::row({ui::text(tr("Countdown"), {.size = 11, .color = muted}), ui::sized(number, 56),
                    ui::fill(ui::caption(tr("seconds before the first screenshot")))});
}

QWidget* SetupControls::key(const Store& store)
{
    // Leaves the modifiers at their default of 0, so a named key replaces a recorded combination
    // completely.
    const auto chooseNamed = [store](const QString& name) {
        store.edit([=](State& state) { state.chooseKey(name, KeyNames::code(name)); });
    };
    auto* named = new WorkspaceChoice<QString>(
        tr("Key to press"), QStringList(TickshutterSettings::noKey) + KeyNames::all(), localizedKey, chooseNamed);
    auto* recorder = new KeyRecorder(tr("Record Key"), tr("Press a key…"), [store](const QKeyEvent& event) {
        const auto stroke = KeyStroke::of(event);
        // An event that yields no stroke changes nothing, and the false returned below tells the
        // recorder that no key was taken from it.
        if (stroke) {
            const QString label = KeyNames::label(stroke->code, keyCaption(event), stroke->modifiers);
            store.edit([=](State& state) { state.chooseKey(label, stroke->code, stroke->modifiers); });
        }
        return stroke.has_value();
    });
    // Clearing is choosing the noKey entry, the same path as picking it from the list.
    auto* clear = ui::iconButton(
        "xmark", tr("Clear key"), [=] { chooseNamed(TickshutterSettings::noKey); },
        IconButtonStyle(controlHeight, true));
    auto* row = ui::row({ui::fill(named), ui::sized(recorder, 132), clear}, {.spacing = 6});
    store.observe(row, [=](const State& state) {
        named->setValue(state.tickshutter().key);
        clear->setEnabled(state.pressesKey());
    });
    return ui::field(tr("Key to press after each screenshot"), row);
}

QWidget* SetupControls::exportFolder(const Store& store)
{
    // The switch sends an action instead of editing the preference, since switching on without a
    // folder first has to ask for one.
    auto* automatic = new WorkspaceSwitch(tr("Also save each screenshot to a folder"),
                                          [store](bool on) { store.send(Feature::SetAutoExport{on}); });
    auto* path = ui::text({}, {.size = 11, .color = muted, .elide = Qt::ElideMiddle});
    auto* choose = ui::button(tr("Choose Folder…"), store.sender(Feature::ChooseExportFolder{}));
    auto* view = ui::column({automatic, ui::row({new Symbol("folder", 13, muted), ui::fill(path), choose})});
    store.observe(view, [=](const State& state) {
        const QString& folder = state.preferences().exportPath;
        // Shown as off while there is no folder, even if the preference says on, as there is
        // nowhere to save to.
        automatic->setValue(state.preferences().autoExport && !folder.isEmpty());
        path->setText(folder.isEmpty() ? tr("No folder chosen") : folder);
    });
    return view;
}

QWidget* SetupControls::start(const Store& store)
{
    auto* problem = ui::text({}, {.size = 11, .color = danger, .wraps = true, .alignment = Qt::AlignHCenter});
    auto* button =
        ui::button(tr("Start Auto Capture"), store.sender(Feature::StartCapture{}), WorkspaceButtonStyle(true));
    auto* view = ui::column({problem, {button->setSymbol("play"), 0, Qt::AlignHCenter}}, {.padding = 14});
    store.observe(view, [=](const State& state) {
        // The message and the button follow the same check, so outside a run the button is
        // disabled exactly when a reason is shown above it. During a run the reason is hidden and
        // the button is still disabled.
        const auto message = state.running() ? std::nullopt : state.validationMessage();
        problem->setText(localized(message.value_or(QString())));
        problem->setVisible(message.has_value());
        button->setEnabled(!state.running() && !message);
    });
    return view;
}

} // namespace lumagrid
