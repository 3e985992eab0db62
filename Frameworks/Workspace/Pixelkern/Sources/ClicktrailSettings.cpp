/*
 * Decides which clicks and key presses a click-capture run accepts, and how an accepted click is
 * titled and marked. One acceptsClick checks the held modifiers, the other the position; title
 * fills in a template, and clickMark turns the point into a Mark in fractions of the captured
 * region. The free functions below translate enum values into texts, sizes and flags, which the
 * methods above draw on.
 */
#include "ClicktrailSettings.h"

#include "SourceKind.h"

namespace lumagrid {

using Settings = ClicktrailSettings;

// Masks the modifiers on the way in, so that matches can compare them for equality.
ClicktrailShortcut::ClicktrailShortcut(quint16 keyCode, quint64 modifiers, QString key)
    : keyCode(keyCode), modifiers(modifiers & relevantModifiers), key(std::move(key))
{}

QString ClicktrailShortcut::display() const
{
    using namespace ModifierFlag;
    QString glyphs;
    // The order of this list fixes the order of the glyphs: command and shift with `s` give ⇧⌘S.
    for (const auto [bit, glyph] : {std::pair{control, "⌃"}, {option, "⌥"}, {shift, "⇧"}, {command, "⌘"}})
        if (modifiers & bit)
            glyphs += glyph;
    return glyphs + key.toUpper();
}

bool ClicktrailShortcut::isValid() const
{
    // Shift alone is not enough, since shift with a letter is ordinary typing.
    return modifiers & relevantModifiers & ~ModifierFlag::shift;
}

bool ClicktrailShortcut::matches(quint16 pressedKeyCode, quint64 heldModifiers) const
{
    // Only the held modifiers need masking here, the constructor having masked the stored ones. An
    // additional relevant modifier prevents a match.
    return keyCode == pressedKeyCode && modifiers == (heldModifiers & relevantModifiers);
}

void Settings::resetVisualAnnotations()
{
    // Copies single fields instead of assigning the whole object, which would also reset the
    // target, click mode and titles. An annotation setting added later needs its own line here.
    const Settings defaults;
    showCursor = defaults.showCursor;
    cursorStyle = defaults.cursorStyle;
    cursorSize = defaults.cursorSize;
    markClickedArea = defaults.markClickedArea;
    markerShape = defaults.markerShape;
    markerSize = defaults.markerSize;
    markerBorderColor = defaults.markerBorderColor;
    markerFillColor = defaults.markerFillColor;
}

bool Settings::acceptsClick(quint64 modifiers) const
{
    if (!usesModifier(clickMode))
        return clickMode == ClickMode::everyClick;
    // The flag is a single bit of a wide integer and must become a bool before it is compared. A
    // held key gives true, which suits onlyWithKey and rejects the click under skipWithKey.
    return bool(modifiers & flag(clickModifier)) == (clickMode == ClickMode::onlyWithKey);
}

bool Settings::acceptsClick(QPointF at, const QRectF& bounds) const
{
    if (supportsOutsideClicks(target) && captureOutsideClicks)
        return true;
    // The right and bottom edges lie outside, so a click on the border of two adjoining areas
    // belongs to one of them. QRectF::contains would count it in both.
    return at.x() >= bounds.left() && at.x() < bounds.right() && at.y() >= bounds.top() && at.y() < bounds.bottom();
}

QString Settings::title(const std::optional<QString>& elementName) const
{
    const QString name = elementName.value_or(QString()).trimmed();
    // An absent or blank element name uses the other template, even when parsing is on.
    return parseClickedElements && !name.isEmpty() ? expand(parsedTitleTemplate, name)
                                                   : expand(unparsedTitleTemplate, {});
}

QString Settings::expand(QString titleTemplate, const QString& elementName)
{
    // Trimming comes after the replacement, so an empty name leaves no space at either end of the
    // title.
    return titleTemplate.replace(elementNameToken, elementName).trimmed();
}

std::optional<Mark> Settings::clickMark(QPointF at, QSizeF region, double pixelsPerPoint, bool manual) const
{
    const bool cursorWanted = manual ? showCursorInShortcutCaptures : showCursor;
    // Both sides must be positive because the fractions below divide by them.
    if ((!cursorWanted && !markClickedArea) || !(region.width() > 0 && region.height() > 0))
        return std::nullopt;

    // The marker sets the size of the box when the clicked area is marked, otherwise the cursor
    // does. A medium circle of 48 on a click at (240, 120) in a region of 480 by 240 gives x 0.45,
    // y 0.4, width 0.1 and height 0.2. Near an edge the values may leave the range 0 to 1, which
    // keeps the mark centred on the click.
    const double height = markClickedArea ? markerPoints(markerSize) : cursorPoints(cursorSize);
    const double width = markClickedArea ? height * aspectRatio(markerShape) : height;
    Mark mark{
        .kind = Mark::Kind::clickMarker,
        .x = (at.x() - width / 2) / region.width(),
        .y = (at.y() - height / 2) / region.height(),
        .width = width / region.width(),
        .height = height / region.height(),
        .color = markerBorderColor,
        .strokeWidth = std::max(3 * pixelsPerPoint, 1.0),
        .markerShape = markClickedArea ? rawValue(markerShape) : Mark::noMarkerShape,
        .fillColor = markerFillColor,
    };
    if (cursorWanted) {
        mark.cursorStyle = rawValue(cursorStyle);
        // The cursor keeps its own height, whatever the size of the marker around it.
        mark.cursorHeight = cursorPoints(cursorSize) / region.height();
    }
    return mark;
}

QString title(Settings::Target target)
{
    // The enum value is the index, here and in the arrays below, so entries must stay in the order
    // of the enumerators, and a new enumerator needs an entry in each.
    return std::array{"Active Window", "Full Screen", "Specific Window", "Capture Area"}[size_t(target)];
}

QString subtitle(Settings::Target target)
{
    return std::array{"Capture the window used for each action.", "Capture one entire display.",
                      "Capture a selected app window.", "Draw a region to capture."}[size_t(target)];
}

QString systemImage(Settings::Target target)
{
    return std::array{"cursorarrow.rays", "display", "window", "crop"}[size_t(target)];
}

QString source(Settings::Target target)
{
    return std::array{Settings::activeWindowSource, SourceKind::screen, SourceKind::window,
                      SourceKind::area}[size_t(target)];
}

bool supportsOutsideClicks(Settings::Target target)
{
    return target == Settings::Target::specificWindow || target == Settings::Target::captureArea;
}

QString title(Settings::CursorStyle style)
{
    return std::array{"Classic Pointer", "Minimal Arrow", "Touch Dot", "Crosshair"}[size_t(style)];
}

QString title(Settings::AnnotationSize size)
{
    return std::array{"Small", "Medium", "Large"}[size_t(size)];
}

double markerPoints(Settings::AnnotationSize size)
{
    return std::array{32, 48, 72}[size_t(size)];
}

double cursorPoints(Settings::AnnotationSize size)
{
    return std::array{22, 32, 46}[size_t(size)];
}

QString title(Settings::MarkerShape shape)
{
    return shape == Settings::MarkerShape::circle ? "Circle" : "Rectangle";
}

double aspectRatio(Settings::MarkerShape shape)
{
    // Width over height, so a medium rectangle is 72 by 48.
    return shape == Settings::MarkerShape::circle ? 1 : 1.5;
}

QString title(Settings::ClickMode mode)
{
    return std::array{"Capture every mouse click", "Capture only while a key is held",
                      "Skip clicks while a key is held", "Don't capture mouse clicks"}[size_t(mode)];
}

bool usesModifier(Settings::ClickMode mode)
{
    return mode == Settings::ClickMode::onlyWithKey || mode == Settings::ClickMode::skipWithKey;
}

QString title(Settings::ModifierKey key)
{
    return std::array{"Option (⌥)", "Command (⌘)", "Control (⌃)", "Shift (⇧)"}[size_t(key)];
}

quint64 flag(Settings::ModifierKey key)
{
    using namespace ModifierFlag;
    // Follows the order of the titles above, not that of the glyphs in display(); otherwise the
    // key named to the user would differ from the one tested.
    return std::array{option, command, control, shift}[size_t(key)];
}

} // namespace lumagrid
