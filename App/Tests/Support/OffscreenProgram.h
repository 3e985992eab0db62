#pragma once

#include <DesktopTestSupport/FakeDesktop.h>
#include <Shell/MainWindow.h>
#include <Statehold/WorkspaceRuntime.h>
#include <Testing/ManualClock.h>

namespace lumagrid {

/// The whole program within the test's process: the real stores, window and exporters on a fake desktop and the manual
/// clock. Web pages take a second and come out blank. It keeps its data in "Data" inside `home`.
class OffscreenProgram {
public:
    explicit OffscreenProgram(const QString& home);

    void send(AppFeature::Action action) const { store.send(std::move(action)); }
    void edit(EditorFeature::Action action) const { send(AppFeature::Editor{std::move(action)}); }
    /// Sends the command as a feature does, without waiting for its answer.
    void command(WorkspaceCommand command) const;
    void changeSettings(const std::function<void(WorkspaceSnapshot&)>& change) const;

    const QString home;
    /// A file to import.
    const QString picture = home + "/picture.png";
    FakeDesktop& desktop = FakeDesktop::install();
    ManualClock& clock = ManualClock::install();
    SessionStore& repository;
    StoreOf<AppFeature> store;
    MainWindow window{store, [] {}};

private:
    mutable TaskScope m_answers;
};

/// The history of a data folder. The test fails unless every frame has an identifier of its own and its image.
QList<CaptureSession> checkedHistory(const QString& dataFolder);

} // namespace lumagrid
