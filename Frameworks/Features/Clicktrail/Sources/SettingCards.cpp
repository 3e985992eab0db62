/*
 * Builds the cards for the click-capture settings out of controls that are each tied to one field.
 * A control sends its edit to the store and takes its displayed value from the settings it
 * observes, so cards need no links to one another even where they depend on the same field.
 * Conditions passed to `when` disable controls that have no effect under the current settings.
 */
#include "SettingCards.h"

#include <Lensbase/KeyNames.h>
#include <Statehold/ClickMarkerRenderer.h>
#include <Stylekit/KeyRecorder.h>

#include <QPainter>

namespace lumagrid {

using namespace WorkspaceTheme;
using Settings = ClicktrailSettings;

namespace {

// One choice of capture target, drawn as a tile with symbol, title and explanation. The tiles form
// a radio group without a group object: a click writes the target, and every tile compares the new
// setting with its own.
class TargetTile : public Button {
public:
    TargetTile(const SettingControls& controls, Settings::Target target)
        : Button(localized(title(target)), std::bind_front(controls.setter(&Settings::target), target)),
          m_target(target)
    {
        setCheckable(true);
        // Tells assistive tools that this is one of several exclusive choices, which a checkable
        // button alone does not say.
        setChoiceRole(QAccessible::RadioButton);
        setAccessibleDescription(localized(subtitle(target)));
        controls.observe(this, [this](const Settings& settings) {
            const bool chosen = settings.target == m_target;
            setChecked(chosen);
            setChosen(chosen);
            setButtonStyle({.box = {white, chosen ? ink : border, 7, chosen ? 1.5 : 1}, .height = 68, .wide = true});
        });
    }

private:
    // Replaces the button's own painting. The explanation is read back from the accessible
    // description, so the visible and the spoken text are the same string.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintBackground(painter);
        paintSymbol(painter, QRect(11, 10, 16, 16), systemImage(m_target), 15);
        // Text starts at 35, right of the symbol, and ends 8 before the edge: 35 + 8 = 43. In a
        // tile 200 wide the title gets 157.
        paintText(painter, QRect(35, 10, width() - 43, 16), text(), {.weight = QFont::DemiBold});
        painter.setFont(WorkspaceTheme::font(11));
        painter.setPen(muted);
        // Uses the same margins as the title. In a tile 68 high it runs from 29 to 64, which
        // leaves 35 for the wrapped lines.
        painter.drawText(rect().adjusted(35, 29, -8, -4), Qt::TextWordWrap, accessibleDescription());
    }

    Settings::Target m_target;
};

/// What a click leaves on a step.
class MarkerPreview : public QWidget {
public:
    explicit MarkerPreview(const SettingControls& controls)
    {
        setAccessibleName(tr("Marker preview"));
        setFixedHeight(112);
        controls.observe(this, [this](const Settings& settings) {
            // Stores the new settings and compares the old ones with them, so the preview is
            // repainted only when a setting differs and not on every change of the state.
            if (std::exchange(m_settings, settings) != settings)
                update();
        });
    }

private:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // A custom-painted widget does not dim by itself when the cards are disabled during a run.
        painter.setOpacity(isEnabled() ? 1 : disabledOpacity);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The preview serves as a brush rather than being drawn directly, so the rounded rectangle
        // cuts its corners. The pixel ratio is passed along for dense screens.
        painter.setBrush(ClickMarkerRenderer::preview(m_settings, size(), devicePixelRatioF()));
        painter.drawRoundedRect(rect(), 7, 7);
    }

    Settings m_settings;
};

QWidget* targetCard(const SettingControls& controls)
{
    using enum Settings::Target;
    const auto tiles = [&](auto left, auto right) {
        return ui::pair(new TargetTile(controls, left), new TargetTile(controls, right));
    };
    return new Card(tr("Capture Target"), "scope",
                    {ui::column({tiles(activeWindow, fullScreen), tiles(specificWindow, captureArea)})});
}

QWidget* annotationsCard(const SettingControls& controls)
{
    // The lambda keeps a copy of `controls`, since the reference may be gone by the time of the
    // click.
    auto* reset = ui::button(
        tr("Reset"), [=] { controls.edit(&Settings::resetVisualAnnotations); }, CompactBorderedButtonStyle());
    reset->setSymbol("arrow.counterclockwise");
    // Resets a copy and compares it with the original, which avoids a list of fields to maintain.
    // Settings that the reset leaves alone are equal on both sides, so they do not enable the
    // button.
    const auto isCustomized = [](const Settings& settings) {
        Settings plain = settings;
        plain.resetVisualAnnotations();
        return plain != settings;
    };
    // Style and size also matter to shortcut steps, whose switch is in the Manual Capture card.
    // With `showCursor` off and that switch on, they stay enabled.
    const auto drawsCursor = [](const Settings& settings) {
        return settings.showCursor || settings.showCursorInShortcutCaptures;
    };
    auto* cursor = ui::pair(controls.choice(tr("Cursor style"), &Settings::cursorStyle),
                            controls.choice(tr("Cursor size"), &Settings::cursorSize));
    auto* marker = ui::column({ui::pair(controls.choice(tr("Marker shape"), &Settings::markerShape),
                                        controls.choice(tr("Marker size"), &Settings::markerSize)),
                               ui::pair(controls.color(tr("Border color"), &Settings::markerBorderColor),
                                        controls.color(tr("Fill color"), &Settings::markerFillColor))},
                              {.spacing = 12});
    return new Card(tr("Cursor and Marker"), "cursorarrow",
                    {new MarkerPreview(controls), controls.toggle(tr("Show the cursor"), &Settings::showCursor),
                     controls.when(drawsCursor, cursor), ui::divider(),
                     controls.toggle(tr("Mark the clicked area"), &Settings::markClickedArea),
                     controls.when(&Settings::markClickedArea, marker)},
                    controls.when(isCustomized, reset));
}

// The held key can be chosen only in click modes that use a modifier, and outside clicks only for
// targets that support them. Disabling a control does not change its stored value.
QWidget* clicksCard(const SettingControls& controls)
{
    auto* key = controls.when([](const Settings& settings) { return usesModifier(settings.clickMode); },
                              controls.choice(tr("Held key"), &Settings::clickModifier));
    auto* outside = controls.toggle(tr("Capture clicks outside the window or area"), &Settings::captureOutsideClicks);
    return new Card(
        tr("Mouse Clicks"), "cursorarrow.click.2",
        {ui::row({ui::fill(controls.choice(tr("Clicks that make a step"), &Settings::clickMode)), ui::sized(key, 110)}),
         controls.when([](const Settings& settings) { return supportsOutsideClicks(settings.target); }, outside),
         controls.toggle(tr("Include the recording toolbar in steps"), &Settings::includeToolbar)});
}

QWidget* shortcutCard(const SettingControls& controls)
{
    const auto setShortcut = controls.setter(&Settings::shortcut);
    // Answers false, and stores nothing, for an event that gives no key stroke or makes no valid
    // shortcut.
    auto* recorder = new KeyRecorder(tr("Capture shortcut"), tr("Press a shortcut…"), [=](const QKeyEvent& event) {
        const auto stroke = KeyStroke::of(event);
        if (!stroke)
            return false;
        const Settings::Shortcut shortcut(stroke->code, stroke->modifiers,
                                          KeyNames::name(stroke->code, keyCaption(event)));
        if (shortcut.isValid())
            setShortcut(shortcut);
        return shortcut.isValid();
    });
    // The displayed shortcut comes from the stored settings, so a refused stroke never becomes the
    // recorder's value through this path.
    controls.observe(recorder, [=](const Settings& settings) {
        recorder->setValue(localizedKey(KeyNames::label(settings.shortcut)));
    });
    return new Card(tr("Manual Capture"), "keyboard",
                    {ui::pair(ui::note(tr("Takes a step without a click. It needs Ctrl, Alt or Super.")), recorder),
                     controls.toggle(tr("Show the cursor in these steps"), &Settings::showCursorInShortcutCaptures)});
}

// The template with a name depends on the switch; the one without a name stays enabled in either
// case.
QWidget* titlesCard(const SettingControls& controls)
{
    // The token is inserted from the settings type, so the note shows the same text that the
    // template has to contain.
    auto* named =
        ui::column({controls.text(tr("Title with a name"), &Settings::parsedTitleTemplate),
                    ui::note(tr("%1 stands for the name of what was clicked.").arg(Settings::elementNameToken))},
                   {.spacing = 5});
    return new Card(tr("Page Titles"), "textformat",
                    {controls.toggle(tr("Name pages after what was clicked"), &Settings::parseClickedElements),
                     controls.when(&Settings::parseClickedElements, named),
                     controls.text(tr("Title without a name"), &Settings::unparsedTitleTemplate)});
}

} // namespace

// The order of this list is the order of the cards on the screen.
QWidget* settingCards(const SettingControls& controls)
{
    return ui::column({targetCard(controls), annotationsCard(controls), clicksCard(controls), shortcutCard(controls),
                       titlesCard(controls)},
                      {.spacing = 18});
}

} // namespace lumagrid
