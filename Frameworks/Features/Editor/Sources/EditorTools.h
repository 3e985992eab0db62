#pragma once

#include <Pixelkern/Mark.h>

namespace lumagrid {

/// What the pointer does on the canvas, in the order of the tool rail.
enum class EditorTool { select, pan, text, rectangle, ellipse, line, arrow, blur, clickMarker, stepNumber, framing };

template <>
inline constexpr auto rawValues<EditorTool> = std::array{
    "select", "pan", "text", "rectangle", "ellipse", "line", "arrow", "blur", "clickMarker", "stepNumber", "framing"};

QString title(EditorTool tool);
QString icon(EditorTool tool);
Qt::Key shortcut(EditorTool tool);
/// The title with the key that chooses the tool.
QString help(EditorTool tool);
std::optional<Mark::Kind> markKind(EditorTool tool);
/// Whether a click without a drag makes a mark too.
bool placesOnClick(EditorTool tool);

/// What became of the last change.
enum class EditorSaveStatus { saving, saved, failed };

QString title(EditorSaveStatus status);

} // namespace lumagrid
