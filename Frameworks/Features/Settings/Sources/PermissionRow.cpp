#include "PermissionRow.h"

#include <Stylekit/Stylekit.h>

namespace lumagrid {

using namespace WorkspaceTheme;

PermissionRow::PermissionRow(MacPermission permission)
    : m_permission(permission), m_badge(new Badge({}, success)), m_reason(ui::text({}, {.size = 11, .wraps = true}))
{
    const QString purpose = permission == MacPermission::screenRecording
        ? tr("Takes screenshots of displays, windows and areas.")
        : tr("Notices clicks, names the clicked controls and presses keys for you.");
    ui::column(this,
               {ui::row({ui::text(localized(rawValue(permission)), {.weight = QFont::Medium}), ui::spacer(), m_badge}),
                ui::note(purpose), m_reason},
               {.spacing = 4});
}

void PermissionRow::setValue(const MissingPermissions& missing)
{
    const bool granted = !missing.contains(m_permission);
    m_badge->setText(granted ? tr("Available") : tr("Not available"));
    m_badge->setColor(granted ? success : warning);
    m_reason->setText(granted ? QString() : missing.at(m_permission));
    m_reason->setHidden(granted);
}

} // namespace lumagrid
