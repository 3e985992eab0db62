#pragma once

#include "PermissionsFeature.h"

#include <Stylekit/Label.h>

namespace lumagrid {

/// One permission: what it is for, whether it is there, and if not why.
class PermissionRow : public QWidget {
public:
    explicit PermissionRow(MacPermission permission);
    void setValue(const MissingPermissions& missing);

private:
    MacPermission m_permission;
    Badge* m_badge;
    Label* m_reason;
};

} // namespace lumagrid
