#pragma once

#include "PermissionsFeature.h"

#include <QWidget>

namespace lumagrid {

/// The strip above the window's content that says that a permission is missing.
class PermissionBanner : public QWidget {
public:
    explicit PermissionBanner(const StoreOf<PermissionsFeature>& store);
};

/// Says which permissions a capture that was held back needs.
class PermissionsDialog : public QWidget {
public:
    explicit PermissionsDialog(const StoreOf<PermissionsFeature>& store);
};

} // namespace lumagrid
