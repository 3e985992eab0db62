/*
 * Maps the chosen language to a locale and keeps it as a small JSON file, through two callbacks
 * that hold their own copies of the paths.
 */
#include "AppLanguage.h"

#include <Storage/Files.h>
#include <Storage/Json.h>

#include <QStandardPaths>

namespace lumagrid {

std::optional<QLocale> locale(AppLanguage language)
{
    return language == AppLanguage::english ? std::optional(QLocale(QLocale::English)) : std::nullopt;
}

LanguageClient LanguageClient::liveValue()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Lumagrid";
    const QString file = folder + "/language.json";
    const auto load = [file] {
        try {
            return json::decode<AppLanguage>(readFile(file));
        } catch (const Error&) {
            return AppLanguage::system;
        }
    };
    const auto save = [folder, file](AppLanguage language) {
        // The folder has to exist before the file is written. A failure is not caught here, so the
        // caller can keep the old language.
        createFolder(folder, FolderAccess::ownerOnly);
        writeFile(file, json::encode(language), ReplacementFile::Leftover::listed);
    };
    return {load, save};
}

} // namespace lumagrid
