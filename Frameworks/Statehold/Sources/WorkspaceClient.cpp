#include "WorkspaceClient.h"

#include <Storage/Files.h>

namespace lumagrid {

WorkspaceClient WorkspaceClient::liveValue()
{
    return testValue();
}

WorkspaceClient WorkspaceClient::testValue()
{
    return {
        .load = [] { return WorkspaceSnapshot{userDataFolder() + "/Lumagrid"}; },
        .execute = [](const WorkspaceCommand&,
                      const WorkspaceSnapshot& sent) { return ready(WorkspaceResponse{sent.revision, sent}); },
        .updates =
            [] {
                Stream<RuntimeUpdate> stream;
                stream.sender().finish();
                return stream;
            },
        .refreshSources = ready<CaptureSourceState>,
        .chooseArea = [](quint32) { return ready<std::optional<QRectF>>(QRectF()); },
        .pickArea = [](auto, auto) { return ready<std::optional<CustomAreaSelection>>(std::nullopt); },
        .permissions = [] { return Permissions(); },
        .chooseConfirmedArea = [](quint32, QRectF initial) { return ready<std::optional<QRectF>>(initial); },
    };
}

} // namespace lumagrid
