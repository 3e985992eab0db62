#pragma once

#include <Contracts/ExportFormat.h>
#include <Flow/Task.h>

#include <QString>

/// Where an export goes and what it is called.
namespace lumagrid::ExportDestination {

/// A new name in `exportPath`, or when that is empty what the user chooses; nothing when they cancel.
Task<std::optional<QString>> choose(ExportFormat format, QString name, QString exportPath);

/// The file to save an export as, or for images the folder to put theirs in, from a panel that starts in `folder`.
Task<std::optional<QString>> ask(ExportFormat format, QString name, QString folder = {});

/// A path in `folder` at which nothing exists yet: the name, cleaned and numbered if need be.
QString unique(const QString& folder, const QString& name, const std::optional<QString>& ext);

/// Nothing for the formats that make a folder.
std::optional<QString> fileExtension(ExportFormat format);

} // namespace lumagrid::ExportDestination
