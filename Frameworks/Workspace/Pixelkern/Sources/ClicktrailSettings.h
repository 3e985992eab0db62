/*
 * Gathers the choices that govern click capture into one comparable value and ties its
 * enumerations to the texts they are stored as. A click's modifier bits and position are put to
 * the two acceptsClick overloads, the element's name goes to title for the wording, and clickMark
 * turns the position into a Mark in fractions of the captured region. The shortcut, for steps
 * taken by hand, works on the same modifier bits.
 */
#pragma once

#include "Mark.h"

#include <QRectF>

namespace lumagrid {

/// The modifier bits as they are stored. On this desktop Command is Ctrl, Option is Alt and Control is Super.
namespace ModifierFlag {
// Each flag is a single bit, so combinations are made with or: shift and command give 0x20000 |
// 0x100000 = 0x120000.
inline constexpr quint64 shift = 0x20000;
inline constexpr quint64 control = 0x40000;
inline constexpr quint64 option = 0x80000;
inline constexpr quint64 command = 0x100000;
} // namespace ModifierFlag

/// A key combination that takes a step by hand.
struct ClicktrailShortcut {
    // The four bits together are 0x1E0000. A mask may carry other bits, such as 0x100, which must
    // not decide a match: 0x120100 still counts as shift with command.
    static constexpr quint64 relevantModifiers =
        ModifierFlag::shift | ModifierFlag::control | ModifierFlag::option | ModifierFlag::command;

    // The code and the text in key describe one key and have to change together, since matches is
    // given a code and no text.
    quint16 keyCode = 19;
    quint64 modifiers = ModifierFlag::shift | ModifierFlag::command;
    QString key = "2";

    ClicktrailShortcut() = default;
    ClicktrailShortcut(quint16 keyCode, quint64 modifiers, QString key);
    static ClicktrailShortcut default_() { return {}; }

    QString display() const;
    bool isValid() const;
    bool matches(quint16 keyCode, quint64 modifiers) const;

    // Compares the key text and every modifier bit, so it is stricter than matches.
    bool operator==(const ClicktrailShortcut&) const = default;
};

/// Every setting of click capture.
struct ClicktrailSettings {
    enum class Target { activeWindow, fullScreen, specificWindow, captureArea };
    enum class CursorStyle { macPointer, minimalArrow, touchDot, crosshair };
    enum class AnnotationSize { small, medium, large };
    enum class MarkerShape { circle, rectangle };
    // onlyWithKey takes a click while clickModifier is held and skipWithKey takes it while it is
    // not; the other two ignore the key.
    enum class ClickMode { everyClick, onlyWithKey, skipWithKey, never };
    enum class ModifierKey { option, command, control, shift };
    using Shortcut = ClicktrailShortcut;

    static constexpr const char* activeWindowSource = "Active Window";
    // Stands for the clicked element's name in a title template: with the name Save, the default
    // template gives Click "Save".
    static constexpr const char* elementNameToken = "[[element-name]]";
    static constexpr const char* defaultParsedTitle = "Click \"[[element-name]]\"";
    static constexpr const char* defaultUnparsedTitle = "Click here";
    static constexpr const char* defaultMarkerBorderColor = "#B24F3EFF";
    static constexpr const char* defaultMarkerFillColor = "#E76F5CFF";
    /// Seconds after a step in which a further click is ignored.
    static constexpr double duplicateClickInterval = 0.3;

    Target target = Target::activeWindow;
    bool showCursor = true;
    CursorStyle cursorStyle = CursorStyle::macPointer;
    AnnotationSize cursorSize = AnnotationSize::medium;
    bool markClickedArea = true;
    MarkerShape markerShape = MarkerShape::circle;
    AnnotationSize markerSize = AnnotationSize::medium;
    QString markerBorderColor = defaultMarkerBorderColor;
    QString markerFillColor = defaultMarkerFillColor;
    ClickMode clickMode = ClickMode::everyClick;
    ModifierKey clickModifier = ModifierKey::option;
    // Depends on the target: with activeWindow a click outside the bounds is refused even when
    // this is true, with captureArea it is accepted.
    bool captureOutsideClicks = false;
    bool includeToolbar = false;
    Shortcut shortcut;
    // Consulted for steps that clickMark is told are manual. While this and markClickedArea are
    // both false, such a step gets no mark at all.
    bool showCursorInShortcutCaptures = false;
    bool parseClickedElements = true;
    QString parsedTitleTemplate = defaultParsedTitle;
    QString unparsedTitleTemplate = defaultUnparsedTitle;

    void resetVisualAnnotations();
    bool acceptsClick(quint64 modifiers) const;
    // The right edge is already outside: with bounds of 0, 0, 10, 10 the point 0, 0 is inside and
    // 10, 5 is not.
    bool acceptsClick(QPointF at, const QRectF& bounds) const;
    // The name is trimmed first, and a blank one falls back to unparsedTitleTemplate.
    QString title(const std::optional<QString>& elementName) const;
    static QString expand(QString titleTemplate, const QString& elementName);
    /// The marker for a click at a point of the captured region, unless the settings draw nothing.
    std::optional<Mark> clickMark(QPointF at, QSizeF region, double pixelsPerPoint, bool manual) const;

    bool operator==(const ClicktrailSettings&) const = default;
};

QString title(ClicktrailSettings::Target target);
QString subtitle(ClicktrailSettings::Target target);
QString systemImage(ClicktrailSettings::Target target);
QString source(ClicktrailSettings::Target target);
bool supportsOutsideClicks(ClicktrailSettings::Target target);
QString title(ClicktrailSettings::CursorStyle style);
QString title(ClicktrailSettings::AnnotationSize size);
double markerPoints(ClicktrailSettings::AnnotationSize size);
double cursorPoints(ClicktrailSettings::AnnotationSize size);
QString title(ClicktrailSettings::MarkerShape shape);
double aspectRatio(ClicktrailSettings::MarkerShape shape);
QString title(ClicktrailSettings::ClickMode mode);
bool usesModifier(ClicktrailSettings::ClickMode mode);
QString title(ClicktrailSettings::ModifierKey key);
// The enumerators run option, command, control, shift while the bits rise as shift, control,
// option, command, so a flag cannot be worked out from an enumerator's position.
quint64 flag(ClicktrailSettings::ModifierKey key);

// The texts here and below stand in the order of their enumerators, so a new enumerator needs its
// text at the same position.
template <>
inline constexpr auto rawValues<ClicktrailSettings::Target> =
    std::array{"activeWindow", "fullScreen", "specificWindow", "captureArea"};
template <>
inline constexpr auto rawValues<ClicktrailSettings::CursorStyle> =
    std::array{"macPointer", "minimalArrow", "touchDot", "crosshair"};
template <>
inline constexpr auto rawValues<ClicktrailSettings::AnnotationSize> = std::array{"small", "medium", "large"};
template <> inline constexpr auto rawValues<ClicktrailSettings::MarkerShape> = std::array{"circle", "rectangle"};
template <>
inline constexpr auto rawValues<ClicktrailSettings::ClickMode> =
    std::array{"everyClick", "onlyWithKey", "skipWithKey", "never"};
template <>
inline constexpr auto rawValues<ClicktrailSettings::ModifierKey> = std::array{"option", "command", "control", "shift"};

template <>
inline constexpr auto json::fields<ClicktrailShortcut> =
    json::strict(field("keyCode", &ClicktrailShortcut::keyCode), field("modifiers", &ClicktrailShortcut::modifiers),
                 field("key", &ClicktrailShortcut::key));

// A new setting has to be listed here to be stored, while operator== picks it up by itself. The
// enumerations and the shortcut go through lenientField, the booleans and texts through field.
template <>
inline constexpr auto json::fields<ClicktrailSettings> =
    json::tolerant(lenientField("target", &ClicktrailSettings::target),
                   field("showCursor", &ClicktrailSettings::showCursor),
                   lenientField("cursorStyle", &ClicktrailSettings::cursorStyle),
                   lenientField("cursorSize", &ClicktrailSettings::cursorSize),
                   field("markClickedArea", &ClicktrailSettings::markClickedArea),
                   lenientField("markerShape", &ClicktrailSettings::markerShape),
                   lenientField("markerSize", &ClicktrailSettings::markerSize),
                   field("markerBorderColor", &ClicktrailSettings::markerBorderColor),
                   field("markerFillColor", &ClicktrailSettings::markerFillColor),
                   lenientField("clickMode", &ClicktrailSettings::clickMode),
                   lenientField("clickModifier", &ClicktrailSettings::clickModifier),
                   field("captureOutsideClicks", &ClicktrailSettings::captureOutsideClicks),
                   field("includeToolbar", &ClicktrailSettings::includeToolbar),
                   lenientField("shortcut", &ClicktrailSettings::shortcut),
                   field("showCursorInShortcutCaptures", &ClicktrailSettings::showCursorInShortcutCaptures),
                   field("parseClickedElements", &ClicktrailSettings::parseClickedElements),
                   field("parsedTitleTemplate", &ClicktrailSettings::parsedTitleTemplate),
                   field("unparsedTitleTemplate", &ClicktrailSettings::unparsedTitleTemplate));

} // namespace lumagrid
