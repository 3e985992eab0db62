/*
 * Builds the two tables of functions through which features reach the workspace. The live one
 * sends loading, commands, updates and source refreshes to the shared runtime, and picking and
 * permission questions to the pickers and the desktop. The test one does without them: it echoes
 * the sent snapshot, reports no permission as granted and answers at once.
 */
#include "WorkspaceClient.h"

#include "WorkspaceRuntime.h"

#include <Lensbase/AreaPicker.h>
#include <Lensbase/CustomAreaPicker.h>

namespace lumagrid {

WorkspaceClient WorkspaceClient::liveValue()
{
    // This holds the function, not its result, so the runtime is looked up at each call and
    // building the client doesn't yet ask for one.
    const auto runtime = WorkspaceRuntime::shared;
    return {
        .load = [=] { return runtime().snapshot(); },
        .execute = [=](auto command, auto sent) { return runtime().execute(std::move(command), std::move(sent)); },
        .updates = [=] { return runtime().updates(); },
        .refreshSources = [=](auto state) { return runtime().refreshSources(std::move(state)); },
        .chooseArea = AreaPicker::choose,
        .chooseWindow = [] { return dependency<Desktop>().chooseWindow(); },
        .pickArea = CustomAreaPicker::pick,
        .permissions =
            [] {
                const Desktop& desktop = dependency<Desktop>();
                return Permissions{desktop.isGranted(Permission::screenRecording),
                                   desktop.isGranted(Permission::accessibility)};
            },
        .chooseConfirmedArea =
            [](quint32 displayID, QRectF initial) {
                return AreaPicker::chooseAndConfirm(displayID, initial, QObject::tr("Start Action Capture"));
            },
    };
}

WorkspaceClient WorkspaceClient::testValue()
{
    return {
        .load = [] { return WorkspaceSnapshot{DataFolder::defaultPath()}; },
        .execute = [](const WorkspaceCommand&,
                      const WorkspaceSnapshot& sent) { return ready(WorkspaceResponse{sent.revision, sent}); },
        .updates =
            [] {
                // Finished before anyone reads it, so a loop over the updates ends instead of
                // waiting for good.
                Stream<RuntimeUpdate> stream;
                stream.sender().finish();
                return stream;
            },
        .refreshSources = ready<CaptureSourceState>,
        .chooseArea = [](quint32) { return ready<std::optional<QRectF>>(QRectF()); },
        .chooseWindow = [] { return ready<std::optional<quint32>>(std::nullopt); },
        .pickArea = [](auto, auto) { return ready<std::optional<CustomAreaSelection>>(std::nullopt); },
        .permissions = [] { return Permissions(); },
        .chooseConfirmedArea = [](quint32, QRectF initial) { return ready<std::optional<QRectF>>(initial); },
    };
}

} // namespace lumagrid
