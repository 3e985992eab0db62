/*
 * Declares the navigation column, whose rows report a click through a callback and are marked from
 * outside.
 */
#pragma once

#include "WorkspaceSection.h"

#include <Stylekit/Layout.h>
#include <Stylekit/NavigationButton.h>

namespace lumagrid {

using WorkspaceNavigationButton = NavigationButton;

/// The program's name and a row for each section.
class WorkspaceSidebar : public Surface {
public:
    explicit WorkspaceSidebar(std::function<void(WorkspaceSection)> navigate);
    void setSection(WorkspaceSection selected);

private:
    QWidget* item(WorkspaceSection section, const QString& badge = {});

    std::function<void(WorkspaceSection)> m_navigate;
    // Filled by `item`, read by `setSection`; holds plain pointers and deletes nothing.
    std::map<WorkspaceSection, WorkspaceNavigationButton*> m_items;
};

} // namespace lumagrid
