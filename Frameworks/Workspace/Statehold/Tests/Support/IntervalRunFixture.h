#pragma once

#include "TestWorkspace.h"

#include <DesktopTestSupport/FakeDesktop.h>
#include <Testing/ManualClock.h>
#include <Testing/Testing.h>

namespace lumagrid {

/// A workspace on a fake desktop with one window, whose runs go by the manual clock.
struct IntervalRunFixture : testing::Test {
    using C = WorkspaceCommand;

    FakeDesktop& desktop = FakeDesktop::install();
    ManualClock& clock = ManualClock::install();
    TestWorkspace workspace;

    IntervalRunFixture() { desktop.windowList = {{7, {10, 10, 100, 80}, "Novel", "Reader", 70}}; }

    /// Sends the command and lets everything happen that needs no time.
    void send(C command)
    {
        workspace.send(std::move(command));
        clock.advance(0);
    }
    void send(DesktopEvent event)
    {
        desktop.send(event);
        clock.advance(0);
    }

    /// Starts a run of the screen with a shot every second and no countdown, unless `setUp` says otherwise.
    void start(const std::function<void(WorkspaceSnapshot&)>& setUp = [](WorkspaceSnapshot&) {})
    {
        workspace.edit([](WorkspaceSnapshot& settings) {
            settings.tickshutter.countdown = 0;
            settings.tickshutter.count = 100;
        });
        workspace.edit(setUp);
        send(C::StartCapture{false});
    }
    static void chooseWindow(WorkspaceSnapshot& settings) { settings.source = {.source = "Window", .windowID = 7}; }

    /// How many frames the newest session has on disk.
    qsizetype frames() const { return workspace.saved().value(0).frames.size(); }
};

} // namespace lumagrid
