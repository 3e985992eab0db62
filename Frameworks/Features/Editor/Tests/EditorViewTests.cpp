/*
 * Drives the editor with mouse and key events on a shown window, then checks the store, the saved
 * workspace, the field texts or the painted pixels. The fixture joins a test workspace with a
 * two-page document, a store built on its shared state and a view on that store. An event or a
 * sent action reaches the state through the store and its effects, so the helpers finish the store
 * before a test reads the outcome. Painting comes later still, which is why pixel checks first
 * wait for the canvas to be current. Positions are fractions of the page, so 0.5 is its middle.
 */
#include <Editor/AnnotationCanvas.h>
#include <Editor/EditorView.h>
#include <Editor/FramingCanvas.h>
#include <Flow/Background.h>
#include <StateholdTestSupport/TestWorkspace.h>
#include <Stylekit/WorkspaceTheme.h>
#include <Testing/TestStore.h>
#include <Testing/Widgets.h>

#include <QTest>

using namespace lumagrid;
using F = EditorFeature;

namespace {

// The order of the members matters: the document is added before the store takes the shared state,
// and the view needs the store. They are destroyed in reverse, so the view goes before its store.
// The pixel figures in the tests rest on the page size of 1000 by 500.
struct EditorWindow : testing::Test {
    TestWorkspace workspace;
    CaptureSession document = workspace.addDocument("Guide", "AB", {1000, 500});
    TestStore<F> store{{workspace.shared()}};
    EditorView view{store};

    EditorWindow()
    {
        view.resize(1200, 700);
        view.show();
        view.activateWindow();
        // Keys go to the focus widget and the canvas catches up later, so a test starts only once
        // the window is active and the canvas is current.
        EXPECT_TRUE(eventually([this] { return view.isActiveWindow() && canvas() && canvas()->isCurrent(); }));
    }

    static AnnotationCanvas* canvas() { return dynamic_cast<AnnotationCanvas*>(findControl("Page canvas")); }
    static QLineEdit* field(const QString& name) { return qobject_cast<QLineEdit*>(findControl(name)); }
    // Goes through the canvas's own map, so the result follows zoom, panning and crop. A point
    // kept from before such a change no longer fits.
    static QPoint at(auto* canvas, double x, double y)
    {
        return canvas->map().toCanvas({x, y, 0, 0}).topLeft().toPoint();
    }

    // The same point twice makes a click. Finishing the store here lets the caller check the
    // outcome straight away.
    void drag(QWidget* widget, QPoint from, QPoint to) const
    {
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        QTest::mouseMove(widget, to);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
        store.finish();
    }
    void type(const QString& text) const { QTest::keyClicks(view.focusWidget(), text); }
    // Selecting everything first makes the typed text replace the old value instead of joining it.
    void fill(const QString& name, const QString& text) const
    {
        field(name)->setFocus();
        field(name)->selectAll();
        type(text);
        QTest::keyClick(field(name), Qt::Key_Return);
        store.finish();
    }
    QUuid add(const Mark& mark) const
    {
        store.send(F::Edit{FrameChange::AddMark{mark}});
        store.finish();
        return mark.id;
    }
    // Reads what the widget paints, so outlines and handles count as well as the page.
    QColor colorAt(double x, double y) const
    {
        EXPECT_TRUE(eventually([] { return canvas()->isCurrent(); }));
        return canvas()->grab().toImage().pixelColor(at(canvas(), x, y));
    }
};

/// Bounds in whole percent.
QRect percent(const auto& bounds)
{
    return {qRound(bounds.x * 100), qRound(bounds.y * 100), qRound(bounds.width * 100), qRound(bounds.height * 100)};
}

} // namespace

// The lower mark spans 0.2 to 0.5 and the upper one 0.4 to 0.7, so the lower mark's bottom right
// corner lies inside the upper mark.
TEST_F(EditorWindow, APressTakesAHandleThenTheTopmostMarkAndThePointerSaysWhich)
{
    const QUuid lower = add({.x = 0.2, .y = 0.2, .width = 0.3, .height = 0.3});
    const QUuid upper = add({.x = 0.4, .y = 0.4, .width = 0.3, .height = 0.3});
    const auto clickAt = [&](QPoint point) {
        drag(canvas(), point, point);
        return std::pair(store->selectedMark.value_or(QUuid()), canvas()->cursor().shape());
    };
    const QPoint edge = at(canvas(), 0.2, 0.3), corner = at(canvas(), 0.5, 0.5);
    // Four pixels outside the edge still hit the mark; the last click of this test, six pixels
    // out, misses it.
    EXPECT_EQ(clickAt(edge - QPoint(4, 0)), std::pair(lower, Qt::SizeAllCursor));
    // The lower mark is selected by now, so its corner handle wins although the upper mark lies on
    // top there. Nine pixels to the side the handle is out of reach and the topmost mark is taken.
    EXPECT_EQ(clickAt(corner + QPoint(7, 7)), std::pair(lower, Qt::SizeFDiagCursor));
    EXPECT_EQ(clickAt(corner - QPoint(9, 0)), std::pair(upper, Qt::SizeAllCursor));
    // A drag that starts on empty page keeps the selection, whereas a click there clears it.
    drag(canvas(), edge - QPoint(30, 0), edge - QPoint(20, 0));
    EXPECT_EQ(store->selectedMark, upper);
    EXPECT_EQ(clickAt(edge - QPoint(6, 0)), std::pair(QUuid(), Qt::ArrowCursor));
}

TEST_F(EditorWindow, WhatWasJustDrawnIsOutlinedAndOnlyTheSelectToolOffersItsHandles)
{
    // Adds up the differences of the three channels and allows a little, so a blended edge pixel
    // still counts as outline.
    const auto outlined = [&](QPointF point) {
        const QColor color = colorAt(point.x(), point.y()), outline = WorkspaceTheme::highlight;
        return std::abs(color.red() - outline.red()) + std::abs(color.green() - outline.green())
            + std::abs(color.blue() - outline.blue())
            < 60;
    };
    type("a");
    drag(canvas(), at(canvas(), 0.2, 0.2), at(canvas(), 0.6, 0.6));
    ASSERT_EQ(store->marks().size(), 1);
    // The left edge, half way down, where the arrow itself does not pass; a corner handle is white inside.
    EXPECT_TRUE(outlined({0.2, 0.4}));
    EXPECT_TRUE(outlined({0.2, 0.2}));
    // Back in the select tool the corner turns white, the inside of a handle. While the arrow tool
    // was active the same pixel had the outline colour.
    type("v");
    EXPECT_TRUE(outlined({0.2, 0.4}));
    EXPECT_EQ(colorAt(0.2, 0.2), Qt::white);
    drag(canvas(), at(canvas(), 0.9, 0.9), at(canvas(), 0.9, 0.9));
    EXPECT_FALSE(outlined({0.2, 0.4}));
}

// A placed text starts as "Text". If nothing is typed before the next click elsewhere, it is
// removed, so two placements leave one mark; once typed into, it stays.
TEST_F(EditorWindow, ATextLeftAsItWasPlacedGoesWhenOneMovesOn)
{
    const auto click = [&](double x, double y) { drag(canvas(), at(canvas(), x, y), at(canvas(), x, y)); };
    const auto texts = [&] {
        QStringList words;
        for (const Mark& mark : store->marks())
            words.append(mark.text);
        return words;
    };
    type("t");
    click(0.3, 0.3);
    EXPECT_EQ(texts(), QStringList{"Text"});
    click(0.7, 0.7);
    EXPECT_EQ(texts(), QStringList{"Text"});
    // The new mark is centred on the click, its left edge 0.12 before it: 0.7 - 0.12 = 0.58.
    EXPECT_NEAR(store->mark()->x, 0.7 - 0.12, 0.01);
    type("Hello");
    store.finish();
    click(0.3, 0.8);
    EXPECT_EQ(texts(), (QStringList{"Hello", "Text"}));
    // Escape has to come first, or the "v" would be typed into the text instead of choosing the
    // select tool.
    QTest::keyClick(view.focusWidget(), Qt::Key_Escape);
    type("v");
    click(0.95, 0.05);
    EXPECT_EQ(texts(), QStringList{"Hello"});
    EXPECT_EQ(store->selectedMark, std::nullopt);
}

TEST_F(EditorWindow, DragsFlipAndStopAtTheEdgesOfThePage)
{
    type("a");
    // Two pixels are too short for a drag, so no mark is made.
    drag(canvas(), at(canvas(), 0.5, 0.5), at(canvas(), 0.5, 0.5) + QPoint(2, 0));
    EXPECT_TRUE(store->marks().isEmpty());
    // Drawn leftwards past the page edge: x runs from 0.3 to -0.1 and stops at 0, which leaves a
    // width of 30 percent. The direction survives in reverseX, since the bounds themselves stay
    // positive.
    drag(canvas(), at(canvas(), 0.3, 0.2), at(canvas(), -0.1, 0.6));
    EXPECT_EQ(percent(*store->mark()), QRect(0, 20, 30, 40));
    EXPECT_TRUE(store->mark()->reverseX == true && store->mark()->reverseY == false);

    type("v");
    // A move keeps the size. Shifting by 0.9 would put the left edge at 90 percent, but a mark 30
    // wide stops at 70; the top goes from 20 to 10.
    drag(canvas(), at(canvas(), 0.1, 0.4), at(canvas(), 1, 0.3));
    EXPECT_EQ(percent(*store->mark()), QRect(70, 10, 30, 40));
    // Pulls the bottom right corner past the opposite one. The left edge at 70 and the top at 10
    // stay fixed, so the box flips to span 50 to 70 and 0 to 10.
    drag(canvas(), at(canvas(), 1, 0.5), at(canvas(), 0.5, 0));
    EXPECT_EQ(percent(*store->mark()), QRect(50, 0, 20, 10));
}

TEST_F(EditorWindow, TheSpaceBarPansUntilItIsLetGoInWhateverWay)
{
    const QRectF centred = canvas()->map().content;
    press("Zoom in");
    const QRectF zoomed = canvas()->map().content;
    QTest::keyPress(view.focusWidget(), Qt::Key_Space);
    // Both drags happen under one key press and add up: (30, -20) and (10, 0) give (40, -20).
    drag(canvas(), {100, 100}, {130, 80});
    drag(canvas(), {100, 100}, {110, 100});
    EXPECT_EQ(canvas()->map().content, zoomed.translated(40, -20));
    // The release carries a Shift that the press did not have, and must end the panning all the
    // same.
    QTest::keyRelease(view.focusWidget(), Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_TRUE(store->selecting());
    press("Reset zoom");
    EXPECT_EQ(canvas()->map().content, centred);

    // No release follows this press. Losing the active window has to end the panning, or the
    // editor would stay in it.
    QTest::keyPress(view.focusWidget(), Qt::Key_Space);
    QWidget other;
    other.show();
    other.activateWindow();
    EXPECT_TRUE(eventually([&] { return store->selecting(); }));
}

TEST_F(EditorWindow, TypingSurvivesLateAnswersAndTouchesNeitherToolsNorPixels)
{
    add({.kind = Mark::Kind::blur, .width = 0.5, .height = 0.5});
    // Waits until the blur is rendered, so that its jobs are not counted among those started by
    // the typing.
    colorAt(0, 0);
    const quint64 jobs = startedJobCount();
    for (const QString name : {"Page title", "Document title"}) {
        fill(name, "<>");
        field(name)->setCursorPosition(1);
        // This snapshot still holds "<>". Putting it back after "b a" was typed plays an answer
        // that arrives late; the field must keep its text and its cursor, so that "r" lands at
        // position 4 and leaves the cursor at 5.
        const QList<CaptureSession> earlier = workspace->sessions;
        type("b a");
        store.bind (&F::State::setSessions)(earlier);
        type("r");
        store.finish();
        EXPECT_EQ(field(name)->text(), "<b ar>");
        EXPECT_EQ(field(name)->cursorPosition(), 5);
    }
    EXPECT_EQ(workspace.saved().first().name, "<b ar>");
    EXPECT_EQ(workspace.saved().first().frames.first().title, "<b ar>");
    // The typed letters include tool keys such as "a" and "r", and a space, which pans elsewhere.
    // None of them may reach the tools.
    EXPECT_TRUE(store->selecting());
    EXPECT_EQ(startedJobCount(), jobs);
}

TEST_F(EditorWindow, AnotherPageShowsItsOwnTextsInTheFieldBeingTypedIn)
{
    const QUuid first = workspace.page('A').id, second = workspace.page('B').id;
    // Reads the saved workspace and not the state, so the store has to be finished before the
    // result means anything.
    const auto page = [&](QUuid id) { return *findById(workspace.saved().first().frames, id); };
    // Names the send of StoreOf<F> explicitly, because the page has to change while the typed key
    // is still pending.
    const auto select = [&](QUuid id) { store.StoreOf<F>::send(F::Steps{PagewalkFeature::SelectFrame{id}}); };
    const QUuid one = add({.kind = Mark::Kind::text, .width = 0.2, .height = 0.2, .text = "one"});
    select(second);
    const QUuid two = add({.kind = Mark::Kind::text, .width = 0.2, .height = 0.2, .text = "two"});
    struct Case {
        const char* field;
        const char* tab;
        std::function<QString(const CaptureFrame&)> text;
    };
    const Case cases[] = {
        {"Page title", "Page", &CaptureFrame::title},
        {"Description", "Page", &CaptureFrame::note},
        {"Text", "Object", [](const CaptureFrame& page) { return page.marks.first().text; }},
    };
    for (const auto& [name, tab, text] : cases) {
        select(first);
        store.finish();
        // The "Text" field of the Object tab belongs to the selected mark, so the selection has to
        // follow the page.
        store.bind (&F::State::selectedMark)(one);
        press(tab);
        findControl(name)->setFocus();
        type("x");
        // The page changes before the store has answered for what was typed.
        select(second);
        store.bind (&F::State::selectedMark)(two);
        type("y");
        store.finish();
        // The "x" belongs to the page on which it was typed, even though the other page was
        // showing before the store finished.
        EXPECT_TRUE(text(page(first)).contains('x')) << name;
        EXPECT_FALSE(text(page(second)).contains('x')) << name << ": " << qPrintable(text(page(second)));
    }
}

TEST_F(EditorWindow, EscapeLeavesAFieldForTheToolKeys)
{
    for (const QString name : {"Document title", "Page title", "Description"}) {
        // Undoes the "h" of the round before. Without it the last check would pass even if Escape
        // had left the focus in the field.
        type("v");
        findControl(name)->setFocus();
        QTest::keyClick(view.focusWidget(), Qt::Key_Escape);
        type("h");
        EXPECT_TRUE(store->panning()) << qPrintable(name);
    }
}

TEST_F(EditorWindow, AControlThatVanishesDoesNotHandTheKeysToAField)
{
    add({.width = 0.5, .height = 0.5});
    press("Object");
    // Deleting the mark takes this focused button away. Qt would then pass the focus along the tab
    // order, perhaps to a text field that swallows the "r"; the view itself must get it.
    findControl("Delete (⌫)")->setFocus();
    press("Delete (⌫)");
    type("r");
    EXPECT_EQ(view.focusWidget(), &view);
    EXPECT_EQ(store->activeTool, EditorTool::rectangle);
}

TEST_F(EditorWindow, TheInspectorSpeaksInPixelsAndPercent)
{
    store.send(F::PlaceMark{Mark::Kind::stepNumber, {0.5, 0.5}, 2});
    EXPECT_EQ(field("Radius")->text(), "18");
    fill("Radius", "100");
    // A radius of 100 pixels is a diameter of 200, which is 20 percent of the width but 40 percent
    // of the height. The mark stays centred on the middle of the page.
    EXPECT_EQ(percent(*store->mark()), QRect(40, 30, 20, 40));
    press("Position and size");
    // A position beyond the page is held at its edge, and the field shows the value kept, not the
    // one typed.
    fill("X", "120");
    EXPECT_EQ(store->mark()->x, 1);
    EXPECT_EQ(field("X")->text(), "100.0");
    // In floating point 0.57 * 100 falls just below 57, so the label has to round; cutting off
    // would show 56%.
    store.send(F::Edit{FrameChange::Mark{store->mark()->id, MarkChange::Opacity{0.57}}});
    EXPECT_TRUE(findControl("57%"));
}

TEST_F(EditorWindow, TheCanvasShowsTheCropOfTheRenderedPage)
{
    add({.kind = Mark::Kind::redact, .x = 0.75, .y = 0.75, .width = 0.25, .height = 0.25});
    store.send(F::Edit{FrameChange::Crop{FrameCrop{0.5, 0.5, 0.5, 0.5}}});
    // Points remain fractions of the whole page under a crop, so the crop's left edge, 0.5, falls
    // on canvas pixel 0.
    EXPECT_EQ(at(canvas(), 0.5, 0.5).x(), 0);
    EXPECT_EQ(colorAt(0.77, 0.8), QColor(Qt::black));
    EXPECT_EQ(colorAt(0.73, 0.8), TestWorkspace::colorOf('A'));
    store.send(F::Steps{PagewalkFeature::SelectFrame{workspace.page('B').id}});
    EXPECT_EQ(colorAt(0.77, 0.8), TestWorkspace::colorOf('B'));
}

TEST_F(EditorWindow, APageThatIsCutShortShowsTheHintAndTrapsNoKeys)
{
    // Half a file still exists but cannot be decoded as a whole image.
    QFile file(workspace->fileURL(workspace.page('B')));
    ASSERT_TRUE(file.resize(file.size() / 2));
    store.send(F::Steps{PagewalkFeature::SelectFrame{workspace.page('B').id}});
    EXPECT_TRUE(eventually([] { return findControl("Select a page."); }));
    // With no page to frame, "f" must not hold on to the keys: the "r" after it still chooses the
    // rectangle.
    type("fr");
    EXPECT_EQ(store->activeTool, EditorTool::rectangle);
    store.send(F::Steps{PagewalkFeature::SelectFrame{workspace.page('A').id}});
    EXPECT_EQ(colorAt(0.5, 0.5), TestWorkspace::colorOf('A'));
}

TEST_F(EditorWindow, TheFrameIsResizedMovedDrawnAndTyped)
{
    type("f");
    settle();
    auto* framing = dynamic_cast<FramingCanvas*>(findControl("Framing canvas"));
    // Each row starts from the region the row before it left, so their order matters. In turn they
    // resize the whole page by its corner, move the region against the right and top edges, draw a
    // new one from outside it, shrink that past its opposite corner, where it stops at 2 percent
    // instead of flipping, and draw again.
    const std::tuple<QPointF, QPointF, QRect> drags[] = {
        {{1, 1}, {0.5, 1.02}, {0, 0, 50, 100}},     {{0.2, 0.5}, {0.9, 0.6}, {50, 0, 50, 100}},
        {{0.4, 0.6}, {0.2, 0.2}, {20, 20, 20, 40}}, {{0.4, 0.6}, {0.1, 0.1}, {20, 20, 2, 2}},
        {{0.3, 0.3}, {0.7, 0.7}, {30, 30, 40, 40}},
    };
    for (const auto& [from, to, region] : drags) {
        drag(framing, at(framing, from.x(), from.y()), at(framing, to.x(), to.y()));
        EXPECT_EQ(percent(store->framingRegion), region);
    }
    // The region grows about its centre: 600 pixels are 60 percent, so 30 to 70 becomes 20 to 80.
    // A height beyond the page is held at 500.
    fill("W", "600");
    fill("H", "5000");
    EXPECT_EQ(field("H")->text(), "500");
    // The Return inside fill ended the entry in the field; this one applies the region as the crop
    // and brings the page canvas back.
    QTest::keyClick(view.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(percent(store->frame()->crop.value()), QRect(20, 0, 60, 100));
    EXPECT_TRUE(canvas());
}

TEST_F(EditorWindow, AnAnnotationFarBeyondThePageCanBeSelectedAndDeleted)
{
    // Scaled by a page width of 1000, -1e308 is beyond the range of a double, so painting and hit
    // areas must cope with infinite or huge numbers.
    store.send(F::Edit{FrameChange::AddMark{{.x = -1e308, .y = 1e10, .width = 1e18, .height = 1}}});
    store.finish();
    ASSERT_TRUE(store->mark());
    canvas()->repaint();
    store.send(F::DeleteSelection{});
    store.finish();
    EXPECT_TRUE(workspace.page('A').marks.isEmpty());
}

TEST_F(EditorWindow, AnAnnotationThatNamesNoSizeShowsWhatThePageDrawsItWith)
{
    // The page is 1000 pixels wide, where a line is drawn 3.3 wide and a text at 24.
    struct Case {
        Mark::Kind kind;
        const char* field;
        std::optional<double> size;
        const char* shown;
    };
    for (const auto& [kind, field, size, shown] : {Case{Mark::Kind::arrow, "Width", std::nullopt, "3.3"},
                                                   {Mark::Kind::arrow, "Width", 3, "3"},
                                                   {Mark::Kind::text, "Size", std::nullopt, "24"}}) {
        Mark mark{.kind = kind, .width = 0.2, .height = 0.2, .text = "Text"};
        (kind == Mark::Kind::text ? mark.fontSize : mark.strokeWidth) = size;
        add(mark);
        press("Object");
        EXPECT_TRUE(eventually([&] { return qobject_cast<QLineEdit*>(findControl(field))->text() == shown; }))
            << field << ' ' << shown;
    }
}
