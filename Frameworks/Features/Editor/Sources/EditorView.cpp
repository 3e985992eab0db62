#include "EditorView.h"

#include "CanvasArea.h"
#include "EditorHeader.h"
#include "EditorKeyMonitor.h"
#include "FramingEditor.h"
#include "InspectorColumn.h"

#include <Export/PaperoutPreview.h>
#include <Pagewalk/HistoryPagePicker.h>
#include <Pagewalk/PagewalkView.h>
#include <Stylekit/KeyboardNavigation.h>
#include <Stylekit/Stylekit.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace lumagrid {

using State = EditorFeature::State;

static QWidget* columns(const StoreOf<EditorFeature>& store, const std::shared_ptr<PagePicture>& picture)
{
    auto* pages = new PagewalkView(store.scope<EditorFeature::Steps>(&State::steps));
    auto* pagesDivider = new WorkspaceResizeDivider(tr("Pages width"), store.bind(&State::pagesWidth));
    auto* inspectorDivider =
        new WorkspaceResizeDivider(tr("Inspector width"), store.bind(&State::inspectorWidth), true);
    auto* inspector = new InspectorColumn(store, picture);
    auto* row = ui::row({pages, pagesDivider, ui::fill(new CanvasArea(store, picture)), inspectorDivider, inspector},
                        {.spacing = 0});
    store.observe(row, [=](const State& state) {
        pages->setFixedWidth(qRound(state.pagesWidth));
        pages->setVisible(state.pagesVisible);
        pagesDivider->setValue(state.pagesWidth, 150, 300);
        pagesDivider->setVisible(state.pagesVisible);
        inspector->setFixedWidth(qRound(state.inspectorWidth));
        inspector->setVisible(state.inspectorVisible);
        inspectorDivider->setValue(state.inspectorWidth, 230, 380);
        inspectorDivider->setVisible(state.inspectorVisible);
    });
    return row;
}

EditorView::EditorView(const StoreOf<EditorFeature>& store)
    : Surface({WorkspaceTheme::white}), m_store(store), m_picture(std::make_shared<PagePicture>(store))
{
    auto* editing =
        ui::column({new EditorHeader(store), ui::divider(), ui::fill(columns(store, m_picture))}, {.spacing = 0});
    auto* framing = new FramingEditor(store, m_picture);
    auto* content = ui::column({editing, framing}, {.spacing = 0});
    ui::column(this, {content});
    // A click beside the fields ends the typing, and gives the keys back to the tools.
    setFocusPolicy(Qt::ClickFocus);
    new EditorKeyMonitor(this, [store](EditorShortcut shortcut) { store.send(shortcut); });
    // Only for another control: a window that was merely left is come back to, with the typing where it was.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old && now && isAncestorOf(old) && (qobject_cast<QLineEdit*>(old) || qobject_cast<QPlainTextEdit*>(old)))
            m_store.send(EditorFeature::LeaveField{});
    });
    addSheets();

    store.observe(this, [=, this](const State& state) {
        const bool isFraming = state.framing && m_picture->size();
        const bool begins = isFraming && framing->isHidden();
        editing->setVisible(!isFraming);
        framing->setVisible(isFraming);
        content->setEnabled(!state.running());
        if (begins)
            framing->setFocus();
        // Without an image there would be no way to end the mode, which ignores every key.
        if (state.framing && !isFraming)
            store.send(EditorFeature::CancelFraming{});
    });
}

void EditorView::addSheets()
{
    const auto history = m_store.scope<EditorFeature::History>(&State::history);
    const auto buildPicker = [history] {
        auto* picker = new HistoryPagePicker(
            [=](QUuid id, bool on) { history.send(RewindlogFeature::ToggleImport{id, on}); },
            history.sender(RewindlogFeature::ImportSelection{}), history.sender(RewindlogFeature::CancelImport{}));
        history.observe(picker, [=](const RewindlogFeature::State& state) {
            picker->setValue(state.workspace(), state.importedSelection);
        });
        return picker;
    };
    auto* picker =
        new Sheet(this, tr("Add from Capture History"), buildPicker, history.sender(RewindlogFeature::CancelImport{}));
    m_store.observeAlways(this, [=](const State& state) { picker->setPresented(state.importingHistory); });
    PaperoutPreview::attach(this, m_store.scope<EditorFeature::Export>(&State::export_));
}

void EditorView::showEvent(QShowEvent* event)
{
    if (event->spontaneous())
        return;
    m_store.send(EditorFeature::Appeared{});
    setFocus();
}

void EditorView::hideEvent(QHideEvent* event)
{
    if (event->spontaneous())
        return;
    // Going back to the documents, or quitting, leaves the field as much as a click elsewhere does.
    m_store.send(EditorFeature::LeaveField{});
    m_picture->release();
}

void EditorView::keyPressEvent(QKeyEvent* event)
{
    // Escape is the keyboard's way out of a field and back to the tools.
    if (event->key() == Qt::Key_Escape && !hasFocus())
        setFocus();
    else
        Surface::keyPressEvent(event);
}

bool EditorView::focusNextPrevChild(bool next)
{
    // Qt passes the focus on from a control that is hidden or disabled. In a field, it would turn tool keys into text.
    const QWidget* focus = focusWidget();
    if (!isVisible() || (KeyboardNavigation::isInUse() && focus && focus->isVisible() && focus->isEnabled()))
        return Surface::focusNextPrevChild(next);
    setFocus();
    return true;
}

} // namespace lumagrid
