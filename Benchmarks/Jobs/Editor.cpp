/*
 * Opens the editor on a 200-page document and times what a user does in it: dragging, zooming,
 * panning, editing, typing and turning pages. Input goes to the widgets as events, or to the store
 * as actions. The steps share one view and store, so each starts from the zoom, tool and tab that
 * the one before left. Between measurements the event loop runs until the canvas is current and
 * the changes are saved, which keeps the work of one out of the next.
 */
#include "Benchmark.h"
#include "Measuring.h"
#include "SampleScreen.h"

#include <Editor/AnnotationCanvas.h>
#include <Editor/EditorView.h>
#include <Flow/Background.h>
#include <Statehold/WorkspaceClient.h>
#include <Storage/Files.h>
#include <Storage/Json.h>

#include <QApplication>
#include <QImageReader>
#include <QMouseEvent>

namespace lumagrid::bench {

namespace {

using F = EditorFeature;

/// Twenty marks, of which three are blurs of a sixteenth of the page each.
QList<Mark> sampleMarks()
{
    using enum Mark::Kind;
    // The order counts, as measureEditor() picks marks by index: in this list 3 is the first
    // rectangle and 12 an arrow.
    QList<Mark> marks;
    for (int index = 0; index < 3; ++index)
        marks.append({.kind = blur, .x = 0.05 + 0.3 * index, .y = 0.7, .width = 0.25, .height = 0.25});
    // Six to a row. The last, index 16, lies in row 2 and column 4, at x 0.66 and y 0.45, and ends
    // at 0.6, above the blurs.
    for (int index = 0; index < 17; ++index) {
        const auto kind = std::array{rectangle, ellipse, arrow, line, text, clickMarker, stepNumber}[size_t(index % 7)];
        const int row = index / 6;
        marks.append({.kind = kind,
                      .x = 0.02 + 0.16 * (index % 6),
                      .y = 0.05 + 0.2 * row,
                      .width = 0.1,
                      .height = 0.15,
                      .text = "12"});
    }
    return marks;
}

// Finds a widget by its accessible name, which must exist in the view.
QWidget* control(const QWidget& view, const QString& name)
{
    const auto widgets = view.findChildren<QWidget*>();
    return *std::ranges::find(widgets, name, &QWidget::accessibleName);
}

// sendEvent() returns only after the widget has handled the event, so the handling falls within
// the time of the caller's step.
void sendMouse(QWidget* widget, QEvent::Type type, QPointF at)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &event);
}

void measureEditor(const QString& firstPage)
{
    const StoreOf<F> store({Shared(dependency<WorkspaceClient>().load())}, F::reduce);
    store.bind (&F::State::setSelectedSession)(store->sessions().first().id);
    EditorView view(store);
    view.showMaximized();
    auto* canvas = dynamic_cast<AnnotationCanvas*>(control(view, "Page canvas"));
    const auto isSettled = [&] { return canvas->isCurrent() && store->saveStatus == EditorSaveStatus::saved; };
    idle(2);
    waitUntil(isSettled);

    const double decoding = millisecondsOf([&] { QImageReader(firstPage).read(); }, 5);
    // `run` counts from 1 to 21, so that a step can change something each time. The wait after the
    // report is not timed.
    const auto measure = [&](const QString& name, double limit, const std::function<void(int)>& step) {
        int run = 0;
        const double value = millisecondsOf([&] { step(++run); }, 21);
        report({.name = name, .value = value, .baseline = {{"QImageReader", decoding}}, .target = atMost(limit)});
        waitUntil(isSettled);
        return value;
    };
    const auto measureDrag = [&](const QString& name) {
        const QPointF start = canvas->map().rectOf(store->marks()[12]).center();
        sendMouse(canvas, QEvent::MouseButtonPress, start);
        measure(name, 16, [&](int run) {
            sendMouse(canvas, QEvent::MouseMove, start + QPointF(run, run) * 3);
            // repaint() paints at once, where update() would leave the painting to the event loop
            // and out of the measure.
            canvas->repaint();
        });
        sendMouse(canvas, QEvent::MouseButtonRelease, start);
    };

    measureDrag("Repaint of a drag");
    measure("Repaint of a zoom", 16, [&](int run) {
        // Goes from 1.25 up to 4, then back to 1 at run 13, so no run repeats the zoom of the one
        // before.
        store.bind (&F::State::zoom)(1 + 0.25 * (run % 13));
        canvas->repaint();
    });
    store.send(F::SelectTool{EditorTool::pan});
    measureDrag("Repaint of a pan");
    store.bind (&F::State::zoom)(1.0);

    const double edit = measure("Edit rendered and saved", 100, [&](int run) {
        // X runs from 0.01 to 0.21, a new value each time, so that there is always something to
        // render and save.
        store.send(F::Edit{FrameChange::Mark{store->marks()[3].id, MarkChange::X{run / 100.0}}});
        waitUntil(isSettled);
    });
    store.bind (&F::State::inspector)(QString(F::pageTab));
    const quint64 jobs = startedJobCount();
    // The limit is the median of the edits above: typing a character must not take longer than
    // changing a mark.
    measure("Typed character saved", edit, [&](int) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, {}, "a");
        QApplication::sendEvent(control(view, "Description"), &key);
        waitUntil(isSettled);
        view.repaint();
    });
    report({.name = "Images decoded or rendered while typing",
            .value = double(startedJobCount() - jobs),
            .unit = "",
            .target = atMost(0)});

    // Iterates over a copy, since each action sent can replace the state that holds the list.
    for (const CaptureFrame& page : QList(store->current()->frames)) {
        store.send(F::Steps{PagewalkFeature::SelectFrame{page.id}});
        waitUntil(isSettled);
    }
    report(
        {.name = "Peak memory after visiting every page", .value = peakMemory(), .unit = "MB", .target = atMost(600)});
}

const Benchmark editor("editor", [] {
    const QString root = userDataFolder() + "/Lumagrid";
    createFolder(root);
    // Six distinct screens serve all 200 pages, and only the first page has marks.
    CaptureSession document = sampleSession(root, 200, 6);
    document.isDocument = true;
    document.frames.first().marks = sampleMarks();
    writeFile(root + "/sessions.json", json::encode(QList{document}));
    measureEditor(document.frames.first().pathIn(root));
});

} // namespace

} // namespace lumagrid::bench
