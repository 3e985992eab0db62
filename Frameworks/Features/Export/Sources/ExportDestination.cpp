/*
 * Finds the path an export is written to. With an export folder set, a free name in it is taken
 * without asking; otherwise the user picks a file, or a folder for formats without an extension.
 */
#include "ExportDestination.h"

#include <Desktop/Desktop.h>
#include <Flow/Background.h>
#include <Storage/Files.h>
#include <Storage/Text.h>
#include <Stylekit/Localization.h>

#include <QDir>

namespace lumagrid::ExportDestination {

Task<std::optional<QString>> choose(ExportFormat format, QString name, QString exportPath)
{
    const auto ext = fileExtension(format);
    // A disk that has gone to sleep takes seconds to answer.
    if (!exportPath.isEmpty()) {
        co_return co_await background([=] {
            try {
                createFolder(exportPath);
            } catch (const Error&) {
                // Then the writer fails, with the reason.
            }
            return unique(exportPath, name, ext);
        });
    }
    const auto chosen = co_await ask(format, name);
    // Without an extension the panel gave a folder, in which a new name is still needed. A chosen
    // file is taken as it is.
    if (chosen && !ext)
        co_return co_await background([=] { return unique(*chosen, name, ext); });
    co_return chosen;
}

Task<std::optional<QString>> ask(ExportFormat format, QString name, QString folder)
{
    auto& desktop = dependency<Desktop>();
    const auto ext = fileExtension(format);
    if (!ext)
        return desktop.chooseFolder({.prompt = tr("Export images"), .folder = folder});
    // A panel would follow a slash into another folder.
    return desktop.chooseSaveFile({.folder = folder, .name = fittedFileName(name.replace('/', '-'), '.' + *ext)});
}

// Only looks for a free name and creates nothing, so the caller should write soon. "a/b:c" gives
// "a-b-c.pdf", then "a-b-c 2.pdf".
QString unique(const QString& folder, const QString& name, const std::optional<QString>& ext)
{
    QString base = name.trimmed().replace('/', '-').replace(':', '-').replace(QChar::Null, '-');
    if (base.isEmpty())
        base = "Lumagrid";
    for (int number = 1;; ++number) {
        const QString suffix = (number > 1 ? QString(" %1").arg(number) : QString()) + (ext ? '.' + *ext : QString());
        const QString path = QDir(folder).filePath(fittedFileName(base, suffix));
        // For a link whose target is gone exists() is false, so links are tested separately to
        // keep their names taken.
        if (const QFileInfo candidate(path); !candidate.exists() && !candidate.isSymLink())
            return path;
    }
}

std::optional<QString> fileExtension(ExportFormat format)
{
    // A null extension marks a format that is exported as a folder.
    const char* extension = info(format).extension;
    return extension ? std::optional<QString>(extension) : std::nullopt;
}

} // namespace lumagrid::ExportDestination
