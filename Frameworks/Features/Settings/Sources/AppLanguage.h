#pragma once

#include <Storage/RawValues.h>

#include <QLocale>

namespace lumagrid {

enum class AppLanguage { system, english };
template <> inline constexpr auto rawValues<AppLanguage> = std::array{"System", "English"};

/// Nothing for the system's own.
std::optional<QLocale> locale(AppLanguage language);

/// Keeps the language with the user's configuration, as it belongs to no data folder.
struct LanguageClient {
    /// The system's when none is saved or the file cannot be read.
    std::function<AppLanguage()> load;
    std::function<void(AppLanguage)> save;

    static LanguageClient liveValue();
};

} // namespace lumagrid
