#pragma once

#include "AppLanguage.h"
#include "PermissionsFeature.h"

#include <Contracts/WorkspaceFeatureState.h>
#include <Contracts/WorkspaceResponse.h>

namespace lumagrid {

enum class SettingsPane { history, export_, websites, permissions, language };
template <>
inline constexpr auto rawValues<SettingsPane> = std::array{"History", "Export", "Websites", "Permissions", "Language"};

/// Edits the preferences and the language, saving each change at once.
struct SettingsFeature {
    struct State : WorkspaceFeatureState {
        SettingsPane pane = SettingsPane::history;
        AppLanguage language = AppLanguage::system;
        MissingPermissions missing;
        /// Whether the desktop's answer to sharing the screen is kept, so that a run asks nothing.
        bool remembersSharing = false;
        /// What the desktop says of how it asks before it shares the screen; nothing where it never asks.
        std::optional<QString> sharingNote;
        /// What the desktop says can be done about the permissions.
        std::optional<QString> permissionsAdvice;
        /// A history limit that would delete sessions, until the user has answered for it.
        std::optional<qint64> unconfirmedLimit;
        /// Which lists block ads and trackers in web pages, once they have been read.
        std::optional<QString> blockLists;

        qint64 captureSessionCount() const;
        /// The sessions that a history limit deletes.
        QList<CaptureSession> sessionsBeyond(qint64 limit) const;
    };

    struct Start {};
    /// For the parent.
    struct Close {};
    struct SetHistoryLimit {
        qint64 limit;
    };
    struct ConfirmHistoryLimit {
        bool confirmed;
    };
    struct SetPreferences {
        WorkspacePreferences preferences;
    };
    struct ChooseExportFolder {};
    struct SetLanguage {
        AppLanguage language;
    };
    /// The next run asks the desktop's dialog again.
    struct ForgetSharing {};
    struct BlockListsRead {
        QString description;
    };
    using Action = OneOf<Binding<State>, WorkspaceResponse, Start, Close, SetHistoryLimit, ConfirmHistoryLimit,
                         SetPreferences, ChooseExportFolder, SetLanguage, ForgetSharing, BlockListsRead>;

    static Effect<Action> reduce(State& state, const Action& action);
};

} // namespace lumagrid
