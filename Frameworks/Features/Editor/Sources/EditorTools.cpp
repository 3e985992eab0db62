/*
 * Answers questions about a tool from one constant table, which is indexed by the tool's enum
 * value.
 */
#include "EditorTools.h"

namespace lumagrid {

namespace {

struct Tool {
    const char* title;
    const char* icon;
    Qt::Key shortcut;
    std::optional<Mark::Kind> kind;
};

// The rows must keep the order of EditorTool, as the lookups check neither name nor range: a tool
// inserted in only one of the two shifts those after it. Rows that end at the key have no mark
// kind.
constexpr Tool tools[] = {
    {"Select", "cursorarrow", Qt::Key_V},
    {"Pan", "hand.raised", Qt::Key_H},
    {"Text", "textformat", Qt::Key_T, Mark::Kind::text},
    {"Rectangle", "square", Qt::Key_R, Mark::Kind::rectangle},
    {"Ellipse", "circle", Qt::Key_O, Mark::Kind::ellipse},
    {"Line", "minus", Qt::Key_L, Mark::Kind::line},
    {"Arrow", "arrow.up.right", Qt::Key_A, Mark::Kind::arrow},
    {"Blur", "eye.slash", Qt::Key_B, Mark::Kind::blur},
    {"Click Marker", "cursorarrow.rays", Qt::Key_M, Mark::Kind::clickMarker},
    {"Step Numbers", "1.circle", Qt::Key_N, Mark::Kind::stepNumber},
    {"Framing", "crop", Qt::Key_F},
};

} // namespace

QString title(EditorTool tool)
{
    return tools[size_t(tool)].title;
}

QString icon(EditorTool tool)
{
    return tools[size_t(tool)].icon;
}

Qt::Key shortcut(EditorTool tool)
{
    return tools[size_t(tool)].shortcut;
}

QString help(EditorTool tool)
{
    // Qt's letter keys have the codes of the capital letters, so Key_V gives "Select (V)".
    return QString("%1 (%2)").arg(title(tool), QChar(shortcut(tool)));
}

std::optional<Mark::Kind> markKind(EditorTool tool)
{
    return tools[size_t(tool)].kind;
}

bool placesOnClick(EditorTool tool)
{
    return tool == EditorTool::text || tool == EditorTool::clickMarker || tool == EditorTool::stepNumber;
}

QString title(EditorSaveStatus status)
{
    // The texts follow the order of EditorSaveStatus.
    return std::array{"Saving…", "Saved", "Save failed"}[size_t(status)];
}

} // namespace lumagrid
