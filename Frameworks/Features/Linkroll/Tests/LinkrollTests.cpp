#include <Linkroll/LinkrollEditor.h>
#include <StateholdTestSupport/CommandLog.h>
#include <Stylekit/Stylekit.h>
#include <Testing/TestStore.h>
#include <Testing/Widgets.h>

#include <QScrollBar>
#include <QTest>

using namespace lumagrid;

namespace {

using F = LinkrollFeature;

/// An address list that starts from saved addresses such as "a", which stands for "https://a".
struct List {
    explicit List(const QStringList& hosts) : store(F::State(workspace(hosts))) {}

    static Shared<WorkspaceSnapshot> workspace(const QStringList& hosts)
    {
        WorkspaceSnapshot snapshot;
        snapshot.websiteRun.urls = WebsiteBatch::parse(hosts.join('\n'));
        return Shared(snapshot);
    }

    // Positions count from 0 here, whereas number() and labels such as "URL 1" count from 1.
    QUuid id(qsizetype row) const { return store->rows[row].id; }
    void type(qsizetype row, const QString& text) const { store.send(F::SetText{id(row), text}); }
    // Edits the shared workspace directly, as a way to bring in run states, failures and overrides
    // that no action of the list sets.
    void change(const std::function<void(WorkspaceSnapshot&)>& edit) const
    {
        store.edit([edit](F::State& state) { state.sharedWorkspace().withLock(edit); });
    }

    QString rows() const
    {
        QStringList texts;
        for (const URLRow& row : store->rows)
            texts << row.text();
        return texts.join('|').remove("https://");
    }

    /// The saved addresses, or "unsaved" when no save has been asked for since the last call.
    QString saved()
    {
        // Taking the log empties it, so each call covers only what came after the one before. Any
        // logged command counts as a save.
        return log.take().empty() ? "unsaved"
                                  : QUrl::toStringList(store->websiteRun().urls).join('|').remove("https://");
    }

    // Declared before the store, so it is built first and destroyed last.
    CommandLog log;
    TestStore<F> store;
};

// A save is asked for only when the set of valid addresses changes: respelling "a" with a space,
// submitting rows and repeating "a" in a second row all leave it alone. Of the three submits, the
// first adds a row, the second only moves to it, and the third, on an empty last row, adds
// nothing.
TEST(Linkroll, TheSavedListFollowsTheValidRows)
{
    List list({});
    EXPECT_FALSE(list.store->canStart());
    list.type(0, "a");
    EXPECT_EQ(list.saved(), "a");
    list.type(0, " https://a");
    list.store.send(F::SubmitRow{list.id(0)});
    list.store.send(F::SubmitRow{list.id(0)});
    list.store.send(F::SubmitRow{list.id(1)});
    EXPECT_EQ(list.rows(), " a|");
    EXPECT_EQ(list.store->focusedRow, list.id(1));
    EXPECT_TRUE(list.store->canStart());
    list.type(1, "a");
    EXPECT_EQ(list.saved(), "unsaved");

    // One invalid row blocks the start although the other is valid, and the address's number moves
    // to 2, the first row that still means it.
    list.type(0, "not valid");
    EXPECT_FALSE(list.store->canStart());
    EXPECT_EQ(list.store->number(QUrl("https://a")), 2);
    EXPECT_EQ(list.store->number(std::nullopt), std::nullopt);
    list.store.send(F::RemoveRow{list.id(1)});
    // Removing the only row left still leaves one, since the list of rows is never empty.
    list.store.send(F::RemoveRow{list.id(0)});
    EXPECT_EQ(list.store->rows.size(), 1);
    EXPECT_EQ(list.saved(), "");
}

// Editing a row from "a" to "c" carries its override and the selection along. With "c" in both
// rows, removing one changes nothing; making the other invalid takes away the last holder, and
// both are dropped.
TEST(Linkroll, OptionsAndSelectionFollowAnAddressUntilItsLastRowGoes)
{
    List list({"a", "b"});
    list.change([](WorkspaceSnapshot& snapshot) { snapshot.websiteRun.overrides["https://a"].quality = 5; });
    list.store.send(F::Select{QUrl("https://a")});
    const auto expectAttachedTo = [&](const QStringList& address) {
        EXPECT_EQ(list.store->websiteRun().overrides.keys(), address);
        EXPECT_EQ(list.store->selection.value_or(QUrl()).toString(), address.value(0));
        // The parent hears of the selection only through this message, so the latest one has to
        // agree with the state.
        EXPECT_EQ(list.store.received<F::Delegate::Selected>().back().url, list.store->selection);
    };

    list.type(0, "c");
    expectAttachedTo({"https://c"});
    EXPECT_EQ(list.store->websiteRun().options("https://c").quality, 5);
    list.type(1, "c");
    list.store.send(F::RemoveRow{list.id(0)});
    expectAttachedTo({"https://c"});
    list.type(0, "ftp://c");
    expectAttachedTo({});
}

// One bad line rejects the whole text: "b" is not added either, and the sheet stays open with the
// error. The corrected text holds a blank line, an address already listed and "b" twice, yet adds
// just "b" and "example.org"; the empty row does not remain between them.
TEST(Linkroll, InsertingAddsWhatIsNewOrNothingAtAll)
{
    List list({"a"});
    list.store.send(F::AddRow{});
    list.store.bind (&F::State::bulk)(true);
    list.store.bind (&F::State::input)("b\nftp://c");
    list.store.send(F::InsertURLs{});
    EXPECT_EQ(list.store->error(), "Invalid website URL: ftp://c");
    EXPECT_TRUE(list.store->bulk);
    EXPECT_EQ(list.rows(), "a|");

    list.store.bind (&F::State::input)("b\n\n a \nb\nexample.org");
    list.store.send(F::InsertURLs{});
    EXPECT_FALSE(list.store->bulk);
    EXPECT_EQ(list.store->input, "");
    list.store.send(F::LoadSamples{});
    EXPECT_EQ(list.rows(), "a|b|example.org|example.com|example.net");
    EXPECT_EQ(list.saved(), list.rows());
    list.store.send(F::LoadSamples{});
    EXPECT_EQ(list.saved(), "unsaved");

    // Merely naming the key inserts a default entry, which gives Clear an override to remove.
    list.change([](WorkspaceSnapshot& snapshot) { snapshot.websiteRun.overrides["https://a"]; });
    for (int time = 0; time < 2; ++time) {
        list.store.send(F::Clear{});
        EXPECT_EQ(list.saved(), "");
    }
    EXPECT_TRUE(list.store->websiteRun().overrides.isEmpty());
}

// Follows one address from a saved failure through capturing to a completed state with a note,
// checking which buttons and text each stage offers. The failure stays in the saved run
// throughout, so its absence while capturing shows that the live state takes precedence.
TEST(Linkroll, ARunFreezesTheListAndOffersCancelAndRetry)
{
    List list({"a"});
    LinkrollEditor editor(list.store);
    editor.show();
    // Why an address failed, or what its page said of itself, is written beneath it.
    const auto written = [&](const QString& text) {
        const QWidget* field = findControl("URL 1");
        // The label must begin at or below the field's lower edge; the same words as hover help do
        // not count.
        return std::ranges::any_of(editor.findChildren<QLabel*>(), [&](const QLabel* label) {
            return label->isVisible() && label->text() == text
                && label->mapToGlobal(QPoint()).y() >= field->mapToGlobal(QPoint(0, field->height())).y();
        });
    };
    list.change([](WorkspaceSnapshot& snapshot) { snapshot.websiteRun.failures["https://a"] = "It broke."; });
    EXPECT_TRUE(findControl("It broke."));
    EXPECT_TRUE(written("It broke."));
    press("Retry");

    list.change([](WorkspaceSnapshot& snapshot) {
        snapshot.run.running = true;
        snapshot.run.websiteStates["https://a"] = {WebsiteURLState::capturing};
    });
    for (const char* absent : {"It broke.", "Retry", "Capture options", "Remove URL"})
        EXPECT_FALSE(findControl(absent)) << absent;
    EXPECT_FALSE(written("It broke."));
    press("Cancel");
    EXPECT_EQ(list.store.received<F::Delegate::Retry>().size(), 1);
    EXPECT_EQ(list.store.received<F::Delegate::Cancel>().size(), 1);

    const QString note = "The server answered 404 Not Found; the screenshot shows its error page.";
    list.change([&](WorkspaceSnapshot& snapshot) {
        snapshot.run.websiteStates["https://a"] = {WebsiteURLState::complete, note};
    });
    EXPECT_TRUE(written(note) && findControl(note));
    EXPECT_FALSE(findControl("Capture complete"));

    // Gives InsertURLs something to insert, so that its doing nothing can only be due to the run.
    list.store.bind (&F::State::input)("b");
    for (const F::Action& edit :
         std::vector<F::Action>{F::SetText{list.id(0), "b"}, F::SubmitRow{list.id(0)}, F::RemoveRow{list.id(0)},
                                F::InsertURLs{}, F::LoadSamples{}, F::AddRow{}, F::Clear{}})
        list.store.send(edit);
    EXPECT_EQ(list.rows(), "a");
    EXPECT_EQ(list.saved(), "unsaved");
}

// Plain rows are 38 pixels apart, so a window 400 high shows about 11 of the 2000; the limit of 20
// leaves room for the rows built just outside.
TEST(LinkrollEditor, ALongListBuildsWhatIsInSightAndFollowsTheFocus)
{
    QStringList hosts;
    for (int number = 1; number <= 2000; ++number)
        hosts << QString("host%1").arg(number);
    List list(hosts);
    const std::unique_ptr<QScrollArea> area(ui::form({new LinkrollEditor(list.store)}));
    area->resize(500, 400);
    area->show();
    // Focus is given only in an active window, and the typing below depends on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 2);
    settle();
    EXPECT_TRUE(findControl("URL 1000"));
    EXPECT_LT(area->findChildren<QLineEdit*>().size(), 20);

    press("Row");
    for (const char* text : {"first", "second"}) {
        ASSERT_TRUE(QApplication::focusWidget());
        // A field scrolled out of sight has an empty visible region, so this proves that the list
        // scrolled to the new row.
        EXPECT_FALSE(QApplication::focusWidget()->visibleRegion().isEmpty());
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
    }
    EXPECT_TRUE(list.rows().endsWith("host2000|first|second|"));
    findControl("URL 2001")->setFocus();
    // The list reports focus through a queued connection, so the store knows of it only after
    // events have run.
    settle();
    EXPECT_EQ(list.store->focusedRow, list.id(2000));
}

} // namespace
