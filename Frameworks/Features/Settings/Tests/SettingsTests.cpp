/*
 * Tests the settings with made-up workspaces, partly by actions alone and partly through a shown
 * view whose controls are pressed and found by their text. The command log tells what was sent to
 * the workspace, and also that nothing was. Desktop, block lists and file operations are replaced
 * or made to fail where a test depends on them.
 */
#include <DesktopTestSupport/FakeDesktop.h>
#include <Lensbase/BlockLists.h>
#include <Settings/SettingsFeature.h>
#include <Settings/SettingsView.h>
#include <StateholdTestSupport/CommandLog.h>
#include <Storage/Files.h>
#include <Testing/FileFaults.h>
#include <Testing/TestStore.h>
#include <Testing/Widgets.h>

#include <QApplication>
#include <QMenu>
#include <QTest>

using namespace lumagrid;
using Feature = SettingsFeature;

TEST(Settings, ALimitThatDeletesSessionsWaitsForAYes)
{
    CommandLog log;
    const TestStore<Feature> store({Shared(WorkspaceSnapshot{.sessions = {{}, {}, {.isDocument = true}}})});
    // The document is not counted, so two sessions fit this limit and no question is asked.
    store.send(Feature::SetHistoryLimit{2});
    EXPECT_EQ(log.take(), Commands{WorkspaceCommand::EnforceHistoryLimit{}});

    // The refusal comes first, so the second round also shows that a refused limit can be asked
    // for again.
    for (const bool confirmed : {false, true}) {
        store.send(Feature::SetHistoryLimit{1});
        // Any command would carry the limit to the store.
        EXPECT_EQ(store->preferences().maxSessions, 2);
        store.send(Feature::ConfirmHistoryLimit{confirmed});
        // A refusal must send nothing and a yes exactly one command.
        EXPECT_EQ(log.take().size(), size_t(confirmed));
    }
    EXPECT_EQ(store->preferences().maxSessions, 1);
}

TEST(Settings, TheLimitsQuestionNamesTheSessionsAndScreenshotsThatGoAndEscapeKeepsThem)
{
    const auto frames = [](const QStringList& files) {
        QList<CaptureFrame> made;
        for (const QString& file : files)
            made.append({.filename = file});
        return made;
    };
    const Date now = Date::now();
    // The oldest capture is the active one, so the limit spares it and the middle session goes
    // instead.
    const CaptureSession recorded{.createdAt = now + -120, .frames = frames({"f"})};
    // The session that goes holds c, d and e. The document uses e as well, so two screenshots are
    // deleted and one stays, as the message says.
    const QList<CaptureSession> sessions{{.createdAt = now, .frames = frames({"a", "b"})},
                                         {.createdAt = now + -60, .frames = frames({"c", "d", "e"})},
                                         recorded,
                                         {.isDocument = true, .frames = frames({"e"})}};
    CommandLog log;
    const TestStore<Feature> store({Shared(
        WorkspaceSnapshot{.sessions = sessions, .preferences = {.maxSessions = 5}, .activeSession = recorded.id})});
    SettingsView view(store);
    view.show();
    store.send(Feature::SetHistoryLimit{1});
    settle();
    EXPECT_TRUE(findControl("This limit deletes 1 session from the history. Its 2 screenshots are deleted. One "
                            "screenshot stays, as another session or document uses it. That cannot be undone."));
    // Escape has to count as Cancel: the question closes, no command is sent and the limit stays
    // at 5.
    QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(QApplication::activeModalWidget());
    EXPECT_EQ(log.take(), Commands());
    EXPECT_EQ(store->preferences().maxSessions, 5);
}

TEST(Settings, TheLanguageOutlivesTheProgramUnlessItCannotBeSaved)
{
    const TestStore<Feature> first({Shared(WorkspaceSnapshot())});
    first.send(Feature::SetLanguage{AppLanguage::english});
    {
        // The fault ends with this block, so it hits the second save but not the reading further
        // down.
        const FailingFileOperation fault(1);
        first.send(Feature::SetLanguage{AppLanguage::system});
    }
    EXPECT_TRUE(first->error());
    EXPECT_EQ(first->language, AppLanguage::english);

    // A new store plays the next start of the program. Its language begins as the system's, so
    // English can only come from the saved file.
    const TestStore<Feature> second({Shared(WorkspaceSnapshot())});
    second.send(Feature::Start{});
    EXPECT_EQ(second->language, AppLanguage::english);
}

TEST(Settings, OfferTheHistoryLimitInForceAmongTheUsualOnes)
{
    // Gives the menu's entries as one line, with the checked one in brackets.
    const auto offered = [](qint64 limit) {
        const TestStore<Feature> store({Shared(WorkspaceSnapshot{.preferences = {.maxSessions = limit}})});
        SettingsView view(store);
        view.show();
        press("History limit");
        QStringList titles;
        // If no menu opened, the list stays empty and the comparison fails with a readable text
        // instead of a crash.
        QWidget* menu = QApplication::activePopupWidget();
        for (const QAction* item : menu ? menu->actions() : QList<QAction*>())
            titles.append(item->isChecked() ? "[" + item->text() + "]" : item->text());
        // Left open, this menu could be taken for the one of the next call.
        if (menu)
            menu->close();
        return titles.join(", ");
    };
    EXPECT_EQ(offered(30),
              "1 session, 5 sessions, 10 sessions, 20 sessions, [30 sessions], 50 sessions, 100 sessions, "
              "200 sessions, 500 sessions");
    EXPECT_EQ(offered(37),
              "1 session, 5 sessions, 10 sessions, 20 sessions, 30 sessions, [37 sessions], 50 sessions, "
              "100 sessions, 200 sessions, 500 sessions");
    EXPECT_EQ(offered(900),
              "1 session, 5 sessions, 10 sessions, 20 sessions, 30 sessions, 50 sessions, 100 sessions, "
              "200 sessions, 500 sessions, [900 sessions]");
}

TEST(Settings, ThePermissionsPageSaysWhatThisDesktopSaysOfItsPermissionsAndItsSharing)
{
    struct Case {
        bool accessibility;
        std::optional<QString> limits, sharing;
        QString badge, reason;
    };
    // Granted without limits, granted with limits, and missing with limits. The last case shows
    // that the reason for a missing permission replaces the limits.
    for (const auto& [accessibility, limits, sharing, badge, reason] : {
             Case{true, {}, {}, "Available", ""},
             Case{true, "No clicks here.", "The desktop asks first.", "Partly available", "No clicks here."},
             Case{false, "No clicks here.", {}, "Not available", "The desktop takes no keys."},
         }) {
        // The desktop must be set up before the view, as each row reads its limits when it is
        // made.
        FakeDesktop& desktop = FakeDesktop::install();
        desktop.accessibility = accessibility;
        desktop.accessibilityLimits = limits;
        desktop.sharing = sharing;
        const TestStore<Feature> store({Shared(WorkspaceSnapshot())});
        // Fills the state from the desktop; pressing the pane's button below reads it once more.
        store.send(Feature::Start{});
        SettingsView view(store);
        view.show();
        press("Permissions");
        EXPECT_TRUE(findControl("Keys and clicks."));
        EXPECT_TRUE(findControl(badge)) << qPrintable(badge);
        if (!reason.isEmpty())
            EXPECT_TRUE(findControl(reason)) << qPrintable(reason);
        EXPECT_EQ(bool(findControl("No clicks here.")), badge == "Partly available");
        EXPECT_EQ(bool(findControl("Forget Screen Sharing")), sharing.has_value());
        // Without a note the search is for a dash, which is expected to find nothing.
        EXPECT_EQ(bool(findControl(sharing.value_or("-"))), sharing.has_value());
        EXPECT_EQ(bool(findControl("Grant what is missing.")), !accessibility);
    }
}

TEST(Settings, TheWebsitesPaneNamesTheBlockListsAsTheyWereRead)
{
    const TemporaryFolder lists;
    // Two rules are expected from these four lines: the header and the rule with the unknown
    // option do not count.
    writeFile(lists.filePath("easylist.txt"), "[Adblock Plus 2.0]\n||ads.test^\n##.ad-slot\n||x.test^$unknown\n");
    // An empty list counts as one that could not be read.
    writeFile(lists.filePath("easyprivacy.txt"), "");
    // Has to be in place before the pane is chosen, as that starts the reading.
    useDependency<BlockLists, BlockLists>(lists.path());
    const TestStore<Feature> store({Shared(WorkspaceSnapshot())});
    SettingsView view(store);
    view.show();
    press("Websites");
    // The lists are read in a task, so the text may come some time after the press.
    EXPECT_TRUE(eventually([] {
        return findControl(
            "Ads are blocked by EasyList (2 rules), from Debian's package webext-ublock-origin-chromium. "
            "EasyPrivacy could not be read, so only 5 tracking hosts are blocked. Install the package "
            "webext-ublock-origin-chromium for the full lists.");
    }));
    // Later tests would otherwise be left with block lists from this test's temporary folder.
    resetDependencies(DependencyContext::test);
}
