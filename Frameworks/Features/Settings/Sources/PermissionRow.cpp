/*
 * Shows one permission with a badge, its purpose and a line of explanation. The desktop's limits
 * are read once, on construction, while setValue can be called again with each new set of missing
 * permissions.
 */
#include "PermissionRow.h"

#include <Desktop/Desktop.h>
#include <Stylekit/Stylekit.h>

namespace lumagrid {

using namespace WorkspaceTheme;

PermissionRow::PermissionRow(Permission permission)
    : m_permission(permission), m_limits(dependency<Desktop>().limits(permission)), m_badge(new Badge({}, success)),
      m_reason(ui::text({}, {.size = 11, .wraps = true}))
{
    ui::column(this,
               {ui::row({ui::text(localized(rawValue(permission)), {.weight = QFont::Medium}), ui::spacer(), m_badge}),
                ui::note(dependency<Desktop>().purpose(permission)), m_reason},
               {.spacing = 4});
}

void PermissionRow::setValue(const MissingPermissions& missing)
{
    const bool granted = !missing.contains(m_permission);
    // Granted, it may still give less on this desktop than its name promises.
    const bool partly = granted && m_limits;
    m_badge->setText(!granted ? tr("Not available") : partly ? tr("Partly available") : tr("Available"));
    m_badge->setColor(granted && !partly ? success : warning);
    // Being missing outweighs having limits, so a permission with both shows why it is missing.
    // Fully granted, the text is empty and the line is hidden.
    m_reason->setText(!granted ? missing.at(m_permission) : m_limits.value_or(QString()));
    m_reason->setHidden(granted && !partly);
}

} // namespace lumagrid
