/*
 * Keeps the workspace's history limit and automatic export choices as one stored value.
 */
#pragma once

#include <Storage/JsonFields.h>

#include <QString>

namespace lumagrid {

/// The history limit and the automatic export.
struct WorkspacePreferences {
    qint64 maxSessions = 30;
    /// Empty when no folder is chosen.
    QString exportPath;
    // Independent of exportPath, so whoever exports has to look at both.
    bool autoExport = false;
    bool autoExportJPEG = false;
    qint64 jpegQuality = 85;

    bool operator==(const WorkspacePreferences&) const = default;
};

// A new preference must be added here to be stored; operator== covers it without further work.
template <>
inline constexpr auto json::fields<WorkspacePreferences> =
    json::strict(field("maxSessions", &WorkspacePreferences::maxSessions),
                 field("exportPath", &WorkspacePreferences::exportPath),
                 field("autoExport", &WorkspacePreferences::autoExport),
                 field("autoExportJPEG", &WorkspacePreferences::autoExportJPEG),
                 field("jpegQuality", &WorkspacePreferences::jpegQuality));

} // namespace lumagrid
