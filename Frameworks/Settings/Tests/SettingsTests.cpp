#include <Settings/SettingsFeature.h>
#include <StateholdTestSupport/CommandLog.h>
#include <Testing/FileFaults.h>
#include <Testing/TestStore.h>

using namespace lumagrid;
using Feature = SettingsFeature;

TEST(Settings, ALimitThatDeletesSessionsWaitsForAYes)
{
    CommandLog log;
    const TestStore<Feature> store({Shared(WorkspaceSnapshot{.sessions = {{}, {}, {.isDocument = true}}})});
    store.send(Feature::SetHistoryLimit{2});
    EXPECT_EQ(log.take(), Commands{WorkspaceCommand::EnforceHistoryLimit{}});

    for (const bool confirmed : {false, true}) {
        store.send(Feature::SetHistoryLimit{1});
        // Any command would carry the limit to the store.
        EXPECT_EQ(store->preferences().maxSessions, 2);
        store.send(Feature::ConfirmHistoryLimit{confirmed});
        EXPECT_EQ(log.take().size(), size_t(confirmed));
    }
    EXPECT_EQ(store->preferences().maxSessions, 1);
}

TEST(Settings, TheLanguageOutlivesTheProgramUnlessItCannotBeSaved)
{
    const TestStore<Feature> first({Shared(WorkspaceSnapshot())});
    first.send(Feature::SetLanguage{AppLanguage::english});
    {
        const FailingFileOperation fault(1);
        first.send(Feature::SetLanguage{AppLanguage::system});
    }
    EXPECT_TRUE(first->error());
    EXPECT_EQ(first->language, AppLanguage::english);

    const TestStore<Feature> second({Shared(WorkspaceSnapshot())});
    second.send(Feature::Start{});
    EXPECT_EQ(second->language, AppLanguage::english);
}
