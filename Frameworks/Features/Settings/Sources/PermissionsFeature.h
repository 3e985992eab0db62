#pragma once

#include <Flow/Store.h>
#include <Storage/RawValues.h>

#include <set>

namespace lumagrid {

enum class MacPermission { screenRecording, accessibility };
template <> inline constexpr auto rawValues<MacPermission> = std::array{"Screen Recording", "Accessibility"};

/// Why each permission that is missing is missing.
using MissingPermissions = std::map<MacPermission, QString>;

/// Asks the desktop.
MissingPermissions missingPermissions();

/// Knows what this desktop lets Lumagrid do, and tells the user when a capture needs more.
struct PermissionsFeature {
    struct State {
        /// Nothing until the first check, and until then nothing is allowed.
        std::optional<MissingPermissions> missing;
        /// What the dialog asks for.
        std::set<MacPermission> required;
        bool isPresented = false;
        bool bannerDismissed = false;

        bool allows(const std::set<MacPermission>& permissions) const;
        bool showsBanner() const { return missing && !missing->empty() && !bannerDismissed; }
    };

    /// A quiet check only looks. Any other ends in `Completed` when `required` is granted, else in the dialog.
    struct Check {
        bool quiet;
    };
    struct Completed {};
    struct Dismiss {};
    struct DismissBanner {};
    /// For the parent: the user wants to know what to do.
    struct OpenSettings {};
    using Action = OneOf<Check, Completed, Dismiss, DismissBanner, OpenSettings>;

    static Effect<Action> reduce(State& state, const Action& action);
};

} // namespace lumagrid
