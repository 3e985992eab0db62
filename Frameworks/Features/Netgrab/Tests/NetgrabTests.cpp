/*
 * Drives the capture feature through a test store and checks both the resulting state and the
 * workspace commands that were logged. Some tests send actions straight to the store; others build
 * the real screen, press its controls by name and measure where they lie. Progress of a run is
 * imitated by editing the shared workspace, which the screen observes.
 */
#include <DesktopTestSupport/FakeDesktop.h>
#include <Netgrab/WebsiteSetup.h>
#include <StateholdTestSupport/CommandLog.h>
#include <Testing/TestStore.h>
#include <Testing/Widgets.h>

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace lumagrid;

namespace {

using F = NetgrabFeature;
using C = WorkspaceCommand;

// Gives each test a fresh store over the addresses c, a and b, in that unsorted order, so that a
// test can tell list order from alphabetical order.
class NetgrabTest : public testing::Test {
protected:
    static Shared<WorkspaceSnapshot> workspace()
    {
        WorkspaceSnapshot snapshot;
        snapshot.websiteRun.urls = WebsiteBatch::parse("c\na\nb");
        return Shared(snapshot);
    }

    // Edits the workspace under its lock without sending a feature action, the way a running
    // capture would report its progress.
    void change(const std::function<void(WorkspaceSnapshot&)>& edit) const
    {
        store.edit([edit](F::State& state) { state.sharedWorkspace().withLock(edit); });
    }
    void sendToList(const LinkrollFeature::Action& action) const { store.send(F::Urls{action}); }

    const QUrl b{"https://b"};
    // Members are constructed in this order and destroyed in reverse, so the log exists before the
    // store and outlives it.
    CommandLog log;
    const TestStore<F> store{F::State(workspace())};
};

// The number follows the position in the list: b is third in c, a, b, and becomes second once c in
// row 0 is removed. Closing the options also clears the list's selection, and clearing the list
// closes the options.
TEST_F(NetgrabTest, TheOptionsFollowTheSelectedRow)
{
    sendToList(LinkrollFeature::Select{b});
    EXPECT_EQ(store->options.url, b);
    EXPECT_EQ(store->options.number, 3);
    sendToList(LinkrollFeature::RemoveRow{store->urls.rows[0].id});
    EXPECT_EQ(store->options.number, 2);

    store.send(F::CloseOptions{});
    EXPECT_FALSE(store->options.url || store->urls.selection);
    sendToList(LinkrollFeature::Select{b});
    sendToList(LinkrollFeature::Clear{});
    EXPECT_FALSE(store->options.url);
}

TEST_F(NetgrabTest, StartsOnlyAValidListWhenNothingElseRuns)
{
    // While something runs, neither the start nor the new concurrency may log a command. After
    // that, the invalid text in the fourth row alone has to hold the start back.
    store.bind (&F::State::setRunning)(true);
    store.send(F::StartCapture{});
    store.send(F::SetConcurrency{2});
    store.bind (&F::State::setRunning)(false);
    sendToList(LinkrollFeature::AddRow{});
    sendToList(LinkrollFeature::SetText{store->urls.rows[3].id, "not valid"});
    store.send(F::StartCapture{});
    EXPECT_EQ(log.take(), Commands());

    // A blank row does not block the start and is left out of the captured addresses, which keep
    // their list order. The three concurrency changes leave a single save in the log, and the last
    // value, 10, stands.
    sendToList(LinkrollFeature::SetText{store->urls.rows[3].id, " "});
    sendToList(LinkrollFeature::Select{b});
    for (const int concurrency : {4, 25, 10})
        store.send(F::SetConcurrency{concurrency});
    store.send(F::StartCapture{});
    EXPECT_EQ(log.take(), (Commands{C::SaveWebsiteRun{}, C::CaptureWebsites{{"https://c", "https://a", "https://b"}}}));
    EXPECT_EQ(store->websiteRun().concurrency, 10);
    EXPECT_FALSE(store->options.url || store->urls.selection);
}

TEST_F(NetgrabTest, TheScreenOffersWhatTheRunAllows)
{
    auto& desktop = useDependency<Desktop, FakeDesktop>();
    const QString underLoad = QObject::tr("This computer is under load. Lower concurrency uses less memory and CPU.");
    WebsiteSetup setup(store);
    setup.show();
    for (const QString& absent : QStringList{"Retry Failed", "Stop Capture", "Capturing screenshots…", underLoad})
        EXPECT_FALSE(findControl(absent)) << qPrintable(absent);
    press("Block trackers");
    EXPECT_FALSE(store->websiteRun().defaults.blockTrackers);
    // Drops whatever the switch logged, so that the comparison at the end sees only the run's
    // commands.
    log.take();

    // Set before the workspace edit, so that the update which the edit triggers already finds the
    // load.
    desktop.thermal = ThermalState::serious;
    change([](WorkspaceSnapshot& snapshot) {
        snapshot.run.running = snapshot.run.websiteRunning = true;
        snapshot.websiteRun.failures = {{"https://c", "It broke."}};
        snapshot.run.websiteStates = {{"https://c", {WebsiteURLState::failed}},
                                      {"https://a", {WebsiteURLState::cancelled}},
                                      {"https://b", {WebsiteURLState::capturing}}};
    });
    EXPECT_TRUE(findControl(underLoad) && findControl("Capturing screenshots…"));
    EXPECT_FALSE(findControl("Concurrent browsers")->isEnabled());
    for (const char* button : {"Retry Failed", "Cancel", "Stop Capture"})
        press(button);
    sendToList(LinkrollFeature::RetryURL{b});
    // Retry Failed takes the failed and the cancelled address but not the capturing one, and names
    // a before c although the list holds c first. Retrying b from the list names b alone.
    EXPECT_EQ(log.take(),
              (Commands{C::RetryWebsites{{"https://a", "https://c"}}, C::CancelWebsite{"https://b"}, C::StopWebsites{},
                        C::RetryWebsites{{"https://b"}}}));
}

TEST_F(NetgrabTest, TheRunNoticeHidesNoRow)
{
    WorkspaceSnapshot snapshot;
    snapshot.run.running = snapshot.run.websiteRunning = true;
    // Thirty rows are more than a height of 540 can show. The assertion on maximum() below makes
    // sure of it, as otherwise the loop would test a single position.
    for (int index = 0; index < 30; ++index) {
        const QUrl url(QString("https://site%1.test").arg(index));
        snapshot.websiteRun.urls.append(url);
        snapshot.run.websiteStates.insert(url.toString(), {WebsiteURLState::capturing});
    }
    const TestStore<F> running{F::State(Shared(snapshot))};
    WebsiteSetup setup(running);
    setup.resize(460, 540);
    setup.show();
    QScrollBar* scrolling = setup.findChild<QScrollArea*>()->verticalScrollBar();
    const QWidget* notice = findControl("Capturing screenshots…");
    ASSERT_TRUE(notice && scrolling->maximum() > 0);
    for (int position = 0; position <= scrolling->maximum(); position += 15) {
        scrolling->setValue(position);
        settle();
        // Both rectangles are mapped to the coordinates of setup, since the notice and the buttons
        // have different parents.
        const QRect shown(notice->mapTo(&setup, QPoint()), notice->size());
        for (const QAbstractButton* button : setup.findChildren<QAbstractButton*>())
            if (button->isVisible() && button->accessibleName() == "Cancel")
                EXPECT_FALSE(shown.intersects(QRect(button->mapTo(&setup, QPoint()), button->size()))) << position;
    }
}

TEST_F(NetgrabTest, TheRunButtonKeepsItsPlaceWhenARetryIsOffered)
{
    WebsiteSetup setup(store);
    setup.resize(460, 540);
    setup.show();
    settle();
    const auto middleOf = [&](const char* name) {
        const QWidget* button = findControl(name);
        // A missing button yields -1, which is far from the expected middle of 230 and so fails
        // the comparison.
        return button ? button->mapTo(&setup, button->rect().center()).x() : -1;
    };
    const int middle = middleOf("Start Capture");
    EXPECT_NEAR(middle, setup.width() / 2, 1);
    change([](WorkspaceSnapshot& snapshot) {
        snapshot.run.running = snapshot.run.websiteRunning = true;
        snapshot.run.websiteStates = {{"https://c", {WebsiteURLState::cancelled}}};
    });
    settle();
    // Without a visible retry button the last check would prove nothing.
    ASSERT_TRUE(findControl("Retry Failed"));
    EXPECT_NEAR(middleOf("Stop Capture"), middle, 1);
}

} // namespace
