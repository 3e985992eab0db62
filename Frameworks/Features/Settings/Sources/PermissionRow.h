#pragma once

#include "PermissionsFeature.h"

#include <Stylekit/Label.h>

namespace lumagrid {

/// One permission: what it is for on this desktop, whether it is there, and if not why.
class PermissionRow : public QWidget {
public:
    explicit PermissionRow(Permission permission);
    void setValue(const MissingPermissions& missing);

private:
    Permission m_permission;
    std::optional<QString> m_limits;
    Badge* m_badge;
    Label* m_reason;
};

} // namespace lumagrid
