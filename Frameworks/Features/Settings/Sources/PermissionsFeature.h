#pragma once

#include <Desktop/DesktopTypes.h>
#include <Flow/Store.h>

#include <set>

namespace lumagrid {

/// Why each permission that is missing is missing.
using MissingPermissions = std::map<Permission, QString>;

/// Asks the desktop.
MissingPermissions missingPermissions();

/// Knows what this desktop lets Lumagrid do, and tells the user when a capture needs more.
struct PermissionsFeature {
    struct State {
        /// Nothing until the first check, and until then nothing is allowed.
        std::optional<MissingPermissions> missing;
        /// What the dialog asks for.
        std::set<Permission> required;
        bool isPresented = false;
        bool bannerDismissed = false;

        bool allows(const std::set<Permission>& permissions) const;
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
