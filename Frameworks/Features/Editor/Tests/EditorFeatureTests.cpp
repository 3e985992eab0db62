/*
 * Drives the editor's reducer with actions and compares what the store shows with what the
 * workspace has saved. The fixture's send lets the work of an action finish before the next check;
 * tests that look at the moment in between call the base class's send and finish the store
 * themselves. Several tests run a table of cases against one store, so later rows build on what
 * earlier ones left.
 */
#include <Editor/AnnotationClipboard.h>
#include <Editor/EditorFeature.h>
#include <StateholdTestSupport/TestWorkspace.h>
#include <Testing/FileFaults.h>
#include <Testing/ManualClock.h>
#include <Testing/TestStore.h>

#include <QClipboard>
#include <QMimeData>

using namespace lumagrid;
using F = EditorFeature;
using Kind = Mark::Kind;
using Mode = PageFraming::Mode;

namespace {

/// Bounds in thousandths, which compare without rounding errors.
QRect thousandths(const auto& bounds)
{
    return {qRound(bounds.x * 1000), qRound(bounds.y * 1000), qRound(bounds.width * 1000),
            qRound(bounds.height * 1000)};
}

struct EditorReducer : testing::Test {
    TestWorkspace workspace;
    CaptureSession document = workspace.addDocument("Guide", "AB");
    TestStore<F> store{{workspace.shared()}};

    EditorReducer() { send(F::Appeared{}); }

    void send(F::Action action) const
    {
        store.send(std::move(action));
        store.finish();
    }
    CaptureFrame saved() const { return workspace.saved().first().frames.first(); }
};

} // namespace

TEST(EditorShortcut, ResolvesOnlyItsOwnCombinations)
{
    using S = EditorShortcut;
    // A keypad or group switch modifier does not get in the way, while Shift, Control and Alt
    // count: R picks the rectangle, but Shift+R and Ctrl+R do nothing.
    const std::pair<QKeyCombination, std::optional<S>> cases[] = {
        {Qt::Key_R, S{EditorTool::rectangle}},
        {Qt::KeypadModifier | Qt::Key_Delete, S{S::delete_}},
        {Qt::Key_Backspace, S{S::delete_}},
        {Qt::GroupSwitchModifier | Qt::Key_BracketLeft, S{S::backward}},
        {Qt::Key_V, S{EditorTool::select}},
        {Qt::CTRL | Qt::Key_V, S{S::paste}},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, S{S::redo}},
        {Qt::CTRL | Qt::Key_Y, S{S::redo}},
        {Qt::SHIFT | Qt::Key_R, {}},
        {Qt::CTRL | Qt::Key_R, {}},
        {Qt::CTRL | Qt::ALT | Qt::Key_Z, {}},
        {Qt::CTRL | Qt::Key_Space, {}},
    };
    for (const auto& [keys, shortcut] : cases) {
        EXPECT_EQ(S::resolve(keys.key(), keys.keyboardModifiers(), false), shortcut) << keys.toCombined();
        // With the last argument true these keys give no command; of those tried here only space
        // does, and it ends a temporary pan.
        EXPECT_EQ(S::resolve(keys.key(), keys.keyboardModifiers(), true), std::nullopt);
    }
    EXPECT_EQ(S::resolve(Qt::Key_Space, {}, true), S{S::TemporaryPan{false}});
}

TEST_F(EditorReducer, AnEditShowsAtOnceAndAFailedSaveTakesItBack)
{
    // Sent without finish(), so the edit is seen in the store while its save is still under way.
    store.StoreOf<F>::send(F::Edit{FrameChange::Title{"First"}});
    EXPECT_EQ(store->frame()->title, "First");
    EXPECT_EQ(store->saveStatus, EditorSaveStatus::saving);
    store.finish();
    EXPECT_EQ(store->saveStatus, EditorSaveStatus::saved);

    const FailingFileOperation failing(1);
    send(F::Edit{FrameChange::Title{"Second"}});
    EXPECT_EQ(store->saveStatus, EditorSaveStatus::failed);
    EXPECT_EQ(store->frame()->title, "First");
    EXPECT_EQ(saved().title, "First");
}

TEST_F(EditorReducer, PlacesMarksAroundThePointAndInsideThePage)
{
    // The third number is the page's width over its height: a marker 0.04 wide at a ratio of 2 is
    // 0.08 high, so that it looks round, and centered on 0.5 it starts at 0.48 and 0.46. The text
    // near the corner is pushed back to 1 - 0.24 = 0.76. A ratio of 0 counts as 1, and one of 40
    // makes the mark higher than the page, 0.035 * 40 = 1.4, so it starts at the top.
    const std::tuple<F::PlaceMark, QRect, QString> cases[] = {
        {{Kind::text, {0.99, 0.99}, 2}, {760, 930, 240, 70}, "Text"},
        {{Kind::clickMarker, {0.5, 0.5}, 2}, {480, 460, 40, 80}, ""},
        {{Kind::stepNumber, {0, 0}, 0}, {0, 0, 35, 35}, "1"},
        {{Kind::stepNumber, {0, 0.5}, 40}, {0, 0, 35, 1400}, "2"},
    };
    for (const auto& [action, bounds, text] : cases) {
        send(action);
        EXPECT_EQ(thousandths(saved().marks.last()), bounds);
        EXPECT_EQ(saved().marks.last().text, text);
        EXPECT_EQ(store->selectedMark, saved().marks.last().id);
    }
}

TEST_F(EditorReducer, PastesACopyBesideItsOriginalAndNothingElse)
{
    dependency<AnnotationClipboard>() = AnnotationClipboard::liveValue();
    send(F::Edit{FrameChange::AddMark{{.x = 0.91, .y = 0.1, .width = 0.08, .height = 0.1, .color = "Blue"}}});
    send(F::CopyMark{});
    const QByteArray copied = QGuiApplication::clipboard()->mimeData()->data(AnnotationClipboard::format);
    send(F::PasteMark{});
    send(F::PasteMark{});
    const QList<Mark> marks = saved().marks;
    ASSERT_EQ(marks.size(), 3);
    // The left edge stops at 1 - 0.08 = 0.92, where the copy touches the page's right side, while
    // the top still has room to move.
    EXPECT_EQ(thousandths(marks[2]), QRect(920, 120, 80, 100));
    EXPECT_EQ(marks[2].color, "Blue");
    EXPECT_EQ((QSet{marks[0].id, marks[1].id, marks[2].id}).size(), 3);

    // Nothing, an object without a mark, a copy cut short, brackets nested 100,000 deep, and a
    // width far beyond the page: each must leave the marks as they are.
    for (const QByteArray& rubbish : {QByteArray(), QByteArray("{}"), copied.chopped(5), QByteArray(100'000, '['),
                                      QByteArray(copied).replace("0.08", "1e300")}) {
        auto* content = new QMimeData;
        content->setData(AnnotationClipboard::format, rubbish);
        QGuiApplication::clipboard()->setMimeData(content);
        send(F::PasteMark{});
    }
    EXPECT_EQ(saved().marks, marks);
}

TEST_F(EditorReducer, FramesAPageOnItsActionLevelByLevel)
{
    // The page has no action yet for these two to go by, so both do nothing.
    send(F::ResetToAction{});
    send(F::StepFramingLevel{1});
    EXPECT_FALSE(store->framing || saved().crop);
    send(F::SetFraming{true});
    EXPECT_TRUE(store->framing) << "Without an action, the user must say where";
    send(F::ApplyFraming{});
    EXPECT_FALSE(saved().crop || saved().framing);

    send(F::PlaceMark{Kind::clickMarker, {0.95, 0.1}, 1});
    send(F::SetFraming{true});
    // The region is 0.55 on each side and centered on the marker as far as the page allows: around
    // 0.95 its right edge would pass 1, so it starts at 1 - 0.55 = 0.45, and the top stays at 0.
    EXPECT_EQ(thousandths(*saved().crop), QRect(450, 0, 550, 550));
    for (int step = 0; step < 3; ++step)
        send(F::StepFramingLevel{1});
    EXPECT_EQ(saved().framing, (PageFraming{Mode::focus, FramingLevel::tight}));
    send(F::SetFraming{false});
    EXPECT_FALSE(saved().crop || saved().framing);
}

TEST_F(EditorReducer, TheFramingModeChangesThePageOnlyWhenAppliedAndIgnoresKeys)
{
    send(F::PlaceMark{Kind::clickMarker, {0.5, 0.5}, 1});
    send(EditorShortcut{EditorShortcut::TemporaryPan{true}});
    send(EditorShortcut{EditorTool::framing});
    // A pan is still held when framing opens, and its release comes among the ignored keys.
    // selecting() shows that the pan did not stick and blur was not chosen, and the one mark left
    // shows that undo did nothing.
    for (const auto shortcut :
         {EditorShortcut{EditorShortcut::undo}, {EditorTool::blur}, {EditorShortcut::TemporaryPan{false}}})
        send(shortcut);
    EXPECT_TRUE(store->selecting());
    EXPECT_EQ(saved().marks.size(), 1);

    send(F::SetFramingLevel{FramingLevel::wide});
    EXPECT_EQ(store->framingRegion, FrameCrop());
    // The level chosen before is kept and takes effect with the mode: 0.85 wide around 0.5 starts
    // at 0.075.
    send(F::SetFramingMode{Mode::focus});
    EXPECT_EQ(thousandths(store->framingRegion), QRect(75, 75, 850, 850));
    send(F::SetFramingRegion{{0.99, -1, 0.5, 0.01}});
    EXPECT_FALSE(saved().crop);
    send(F::ApplyFraming{});
    // The region sent is fitted to the page: x goes back to 1 - 0.5, y rises to 0, and the height
    // of 0.01 grows to 0.02.
    EXPECT_EQ(thousandths(*saved().crop), QRect(500, 0, 500, 20));
    EXPECT_EQ(saved().framing, (PageFraming{Mode::custom, FramingLevel::wide}));
}

TEST_F(EditorReducer, AToolDecidesTheTabAndTheSelectionButFramingKeepsTheTool)
{
    struct Case {
        EditorTool tool;
        const char* tab;
        bool keepsSelection;
        EditorTool active;
    };
    for (const auto& [tool, tab, keepsSelection, active] : {
             Case{EditorTool::pan, F::pageTab, false, EditorTool::pan},
             {EditorTool::select, F::pageTab, true, EditorTool::select},
             {EditorTool::stepNumber, F::objectTab, false, EditorTool::stepNumber},
             {EditorTool::framing, F::pageTab, true, EditorTool::select},
         }) {
        const Mark mark{.width = 0.1, .height = 0.1};
        send(F::Edit{FrameChange::AddMark{mark}});
        send(F::SelectTool{EditorTool::select});
        // Starts from the page tab, so that a tool which ends on the object tab must have switched
        // it.
        store.bind (&F::State::inspector)(F::pageTab);
        send(F::SelectTool{tool});
        EXPECT_EQ(store->inspector, tab) << int(tool);
        EXPECT_EQ(store->selectedMark == mark.id, keepsSelection) << int(tool);
        EXPECT_EQ(store->activeTool, active) << int(tool);
        send(F::CancelFraming{});
    }
}

TEST_F(EditorReducer, ExportingTakesEveryPageOfTheDocumentAndNothingOfAnEmptyOne)
{
    store.bind (&F::State::setExportSelection)(QSet{saved().id});
    send(F::ShowPDF{});
    EXPECT_EQ(store->exportSelection(), document.frameIDs());
    EXPECT_TRUE(store->export_.configurePDF);

    store.bind (&F::State::setExportSelection)(QSet<QUuid>());
    send(F::Export{Binding<ExportFeature::State>{[](ExportFeature::State& sheet) { sheet.configurePDF = false; }}});
    // Goes through the fixture's own copy of the document, which stays whole while the store loses
    // its pages.
    for (const auto& page : document.frames) {
        send(F::Steps{PagewalkFeature::Delete{page.id}});
        send(F::Steps{PagewalkFeature::ConfirmDeletion{true}});
    }
    ASSERT_TRUE(store->isEmpty());
    send(F::ShowPDF{});
    send(F::ExportDocument{ExportFormat::png});
    EXPECT_TRUE(store->exportSelection().isEmpty());
    EXPECT_FALSE(store->export_.configurePDF || store->export_.exporting());
}

TEST_F(EditorReducer, OnlyWhatTheEditorSavesShowsAsSaving)
{
    const std::pair<F::Action, EditorSaveStatus> cases[] = {
        {F::Uploaded{}, EditorSaveStatus::saved},
        {F::NewCapture{DocumentCaptureKind::website}, EditorSaveStatus::saved},
        {F::Steps{PagewalkFeature::SelectFrame{document.frames.last().id}}, EditorSaveStatus::saved},
        {F::Rename{" Guide "}, EditorSaveStatus::saving},
        {F::Edit{FrameChange::Note{"Then"}}, EditorSaveStatus::saving},
    };
    for (size_t index = 0; index < std::size(cases); ++index) {
        // Looks at the status between sending and finishing; an action that saves nothing must not
        // show as saving even for that moment.
        store.StoreOf<F>::send(cases[index].first);
        EXPECT_EQ(store->saveStatus, cases[index].second) << index;
        store.finish();
        EXPECT_EQ(store->saveStatus, EditorSaveStatus::saved) << index;
    }
    EXPECT_EQ(workspace.saved().first().name, " Guide ");
    EXPECT_EQ(store.received<F::Delegate::NewCapture>().size(), 1);
}

TEST_F(EditorReducer, WhatIsTypedIntoAFieldIsUndoneAtOnceUntilTheFieldIsLeft)
{
    // The test never moves this clock, so it is leaving the field, and not time passing, that
    // separates the steps.
    ManualClock::install();
    const QString original = saved().title;
    for (const char* title : {"S", "St", "Step"}) {
        send(F::Edit{FrameChange::Title{title}, true});
        EXPECT_EQ(saved().title, title);
    }
    send(F::LeaveField{});
    send(F::Edit{FrameChange::Title{"Step 1"}, true});
    send(F::Edit{FrameChange::Title{"Step 12"}});
    // Five edits make three steps: the run typed up to Step, then Step 1 typed after the field was
    // left, and Step 12, which was not sent as typed.
    for (const QString& title : {QString("Step 1"), QString("Step"), original}) {
        send(F::Undo{});
        EXPECT_EQ(saved().title, title);
    }
    EXPECT_FALSE(store->canUndo());
}

TEST_F(EditorReducer, ABlankNameIsNeverStoredAndTheLastOneStays)
{
    struct Case {
        QStringList typed;
        QStringList stored;
    };
    // Each row starts from the name that the one before left, so the blank in the second still
    // finds Guid. Trimming only decides whether a name is blank; Manual keeps its trailing space.
    for (const auto& [typed, stored] : {Case{{"Guid", "", " \n"}, {"Guid", "Guid", "Guid"}},
                                        {{""}, {"Guid"}},
                                        {{"", "Manual"}, {"Guid", "Manual"}},
                                        {{"Manual "}, {"Manual "}}}) {
        for (qsizetype index = 0; index < typed.size(); ++index) {
            send(F::Rename{typed[index]});
            EXPECT_EQ(workspace.saved().first().name, stored[index]);
            // A blank is held in naming while the last good name stays saved, and leaving the
            // field drops it.
            EXPECT_EQ(store->naming.has_value(), typed[index].trimmed().isEmpty());
        }
        send(F::LeaveField{});
        EXPECT_EQ(workspace.saved().first().name, stored.last());
        EXPECT_FALSE(store->naming);
    }
}
