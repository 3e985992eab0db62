/*
 * Sends starts to a store while the desktop refuses accessibility, then grants it and checks
 * again. A start that needs the permission must send no command at first and exactly one after the
 * check; any other sends its command at once and nothing later.
 */
#include <DesktopTestSupport/FakeDesktop.h>
#include <Shell/AppFeature.h>
#include <StateholdTestSupport/CommandLog.h>
#include <Testing/TestStore.h>

using namespace lumagrid;
using App = AppFeature;

TEST(PermissionGate, HoldsAStartUntilWhatItNeedsIsGranted)
{
    struct Case {
        App::Action start;
        const char* key;
        bool needsAccessibility;
    };
    const Case cases[] = {
        {App::AutoCapture{TickshutterFeature::StartCapture{}}, "None", false},
        {App::AutoCapture{TickshutterFeature::StartCapture{}}, "Space", true},
        {App::ActionCapture{ClicktrailFeature::ChooseSource{}}, "None", true},
        {App::ActionCapture{ClicktrailFeature::StartCapture{}}, "None", true},
    };
    FakeDesktop& desktop = FakeDesktop::install();
    CommandLog log;
    for (const auto& [start, key, needsAccessibility] : cases) {
        const TestStore<App> store(App::State(WorkspaceSnapshot{.tickshutter = {.key = key}}));
        // The desktop is shared by all cases and the previous one left the permission granted, so
        // it is withdrawn first.
        desktop.accessibility = false;
        store.send(start);
        EXPECT_EQ(store->permissions.isPresented, needsAccessibility);
        // The bool counts as a number here: 0 commands for a held start, 1 for one let through.
        EXPECT_EQ(log.take().size(), !needsAccessibility);

        desktop.accessibility = true;
        store.send(App::Permissions{PermissionsFeature::Check{.quiet = false}});
        EXPECT_EQ(log.take().size(), needsAccessibility);
        EXPECT_FALSE(store->pendingCapture);
    }
}
