#include "ClicktrailTargetLabel.h"

namespace lumagrid {

QString clicktrailTargetLabel(const WorkspaceSnapshot& snapshot)
{
    const ClicktrailSettings::Target target = snapshot.clicktrail.target;
    const auto titleAmong = [&](const QList<CaptureSourceItem>& items, quint32 id) {
        const auto item = std::ranges::find(items, id, &CaptureSourceItem::id);
        return item == items.end() ? title(target) : item->title;
    };
    if (target == ClicktrailSettings::Target::fullScreen)
        return titleAmong(snapshot.source.displays, snapshot.source.displayID);
    if (target == ClicktrailSettings::Target::specificWindow)
        return titleAmong(snapshot.source.windows, snapshot.source.windowID);
    return title(target);
}

} // namespace lumagrid
