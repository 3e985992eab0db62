#include <Feedpicker/DisplayChangeRecoveryView.h>
#include <Feedpicker/SourceChooser.h>
#include <FeedpickerTestSupport/SourceScene.h>
#include <Testing/TestStore.h>
#include <Testing/Widgets.h>

using namespace lumagrid;
using Feature = FeedpickerFeature;

namespace {

struct Sources : testing::Test, SourceScene {
    TestStore<Feature> store{{workspace}};
    QWidget screen;

    void openChooser()
    {
        if (screen.isHidden())
            new SourceChooser(&screen, store);
        screen.show();
        store.send(Feature::Open{source().source});
    }
};

} // namespace

TEST_F(Sources, AWindowMustBeChosenAndCancellingBringsBackWhatWas)
{
    openChooser();
    press("Window");
    EXPECT_FALSE(findControl("Use This Source")->isEnabled());
    press("Reader — Novel");
    press("Bring the window to the front automatically");
    press("Use This Source");
    EXPECT_FALSE(findControl("Use This Source"));

    openChooser();
    press("Mail — Inbox");
    press("Screen");
    press("Right");
    press("Cancel");
    EXPECT_EQ(std::tuple(source().source, source().windowID, source().displayID, source().autofocus),
              std::tuple(QString("Window"), 11, 1, false));
}

TEST_F(Sources, AnAreaBelongsToTheDisplayItWasDrawnOn)
{
    std::optional<QRectF> drawn;
    dependency<WorkspaceClient>().chooseArea = [&](quint32) { return ready(drawn); };
    openChooser();
    press("Area");
    press("Right");
    press("Draw Area…");
    EXPECT_FALSE(findControl("Use This Source")->isEnabled());
    drawn = QRectF(5, 5, 300, 200);
    press("Draw Area…");
    EXPECT_TRUE(findControl("300 × 200"));

    press("Left");
    EXPECT_FALSE(findControl("Use This Source")->isEnabled());
    press("Screen");
    press("Area");
    EXPECT_EQ(source().displayID, 2);
    EXPECT_TRUE(findControl("Use This Source")->isEnabled());
}

TEST_F(Sources, AFailureIsShownUntilARetrySucceeds)
{
    failure = "The display server does not answer.";
    openChooser();
    EXPECT_TRUE(findControl(failure));
    failure.clear();
    press("Try Again");
    EXPECT_FALSE(findControl("Try Again"));
    EXPECT_TRUE(findItem("Left"));
}

TEST_F(Sources, ARunIsNeverPointedAtAWindowThatTheUserDidNotChoose)
{
    store.edit([](Feature::State& state) {
        state.setKind(SourceKind::window);
        state.setWindow(99);
        state.setRunning(true);
    });
    store.send(Feature::Refresh{});
    EXPECT_TRUE(source().displays.isEmpty());

    store.bind (&Feature::State::setSourceRecovery)(true);
    const auto connected = std::exchange(displays, {});
    DisplayChangeRecoveryView recovery(store);
    recovery.show();
    settle();
    EXPECT_FALSE(findControl("Continue with Selected Display")->isEnabled());
    displays = connected;
    press("Refresh");
    press("Right");
    press("Continue with Selected Display");
    EXPECT_EQ(store.received<Feature::Delegate::Start>().size(), 1);
    EXPECT_EQ(source().displayID, 2);
    EXPECT_EQ(source().windowID, 99);
}
