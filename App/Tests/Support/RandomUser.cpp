#include "RandomUser.h"

#include <Testing/Testing.h>

#include <QMenu>
#include <QTest>

namespace lumagrid {

using C = WorkspaceCommand;

void RandomUser::act()
{
    using Deed = void (RandomUser::*)();
    using R = RandomUser;
    (this
         ->*oneOf<Deed>({&R::sendCommand, &R::sendCommand, &R::useEditor, &R::useEditor, &R::useEditor, &R::controlRun,
                         &R::disturbDesktop, &R::useWindow, &R::useWindow, &R::useWindow}))();
    wait();
}

void RandomUser::wait()
{
    doOneOf({[] {}, [] { QCoreApplication::sendPostedEvents(); }, settle, settle,
             [this] { m_program.clock.advance(oneOf({0.0, 0.1, 0.4})); }});
}

QString RandomUser::text()
{
    return oneOf<QString>(
        {"", " ", "Step", "../a/b", "<b>%1 &amp;", "שלום 👩‍👩‍👧", "two\nlines", QString(300, 'W')});
}

void RandomUser::sendCommand()
{
    const WorkspaceSnapshot& now = m_program.store->workspace();
    const QUuid session = idAmong(now.sessions);
    const CaptureSession other = now.sessions.value(below(now.sessions.size() + 1));
    const QList<CaptureFrame> pages = now.current() ? now.current()->frames : other.frames;
    const QStringList files{m_program.picture, coin() ? m_program.picture : "/missing.pdf"};
    m_program.command(oneOf<C>({
        C::NewSession{text(), coin()},
        C::SelectSession{session},
        C::SelectFrame{idAmong(pages)},
        C::DeleteSession{session},
        C::DeleteSession{session},
        C::DeleteClicktrailWork{session},
        C::Rename{text()},
        C::RenameSession{session, text()},
        C::ImportFiles{files},
        C::CreateDocument{text(), files, {idAmong(other.frames)}},
        C::AddHistoryFrames{{idAmong(other.frames), idAmong(pages)}},
        C::MakeDocument{},
        C::MakeDocumentFromSession{session},
        C::MoveFrame{idAmong(pages), below(5) - 2},
        C::PlaceFrame{idAmong(pages), below(8) - 2},
        C::DropFrame{idAmong(pages), idAmong(pages)},
        C::DuplicateFrame{idAmong(pages)},
        C::DeleteFrame{idAmong(pages)},
        C::EditFrame{other.id, idAmong(other.frames), FrameChange::Note{text()}},
        C::SetCaptureTarget{session, idAmong(other.frames)},
        C::SavePreset{text()},
        C::RemovePreset{idAmong(now.presets)},
        C::EnforceHistoryLimit{},
        C::SaveClicktrailSettings{},
    }));
}

void RandomUser::useEditor()
{
    using E = EditorFeature;
    if (below(8) == 0)
        m_program.send(AppFeature::Documents{DocumentsFeature::Delegate::OpenDocument{}});
    const E::State& editor = m_program.store->editor;
    const QUuid mark = idAmong(editor.marks());
    const QUuid page = idAmong(editor.current() ? editor.current()->frames : QList<CaptureFrame>());
    const auto change = oneOf<MarkChange>(
        {MarkChange::Text{text()}, MarkChange::Opacity{fraction()}, MarkChange::Size{fraction(), fraction()},
         MarkChange::Bounds{fraction(), fraction(), fraction(), fraction()}, MarkChange::FontSize{600 * fraction()}});
    const E::PlaceMark place{Mark::Kind(below(rawValues<Mark::Kind>.size())), {fraction(), fraction()}, 1.6};
    m_program.edit(oneOf<E::Action>({
        place,
        place,
        E::Edit{FrameChange::Mark{mark, change}},
        E::Edit{FrameChange::Mark{mark, change}},
        E::Edit{FrameChange::ReorderMark{mark, below(3) - 1}},
        E::Edit{FrameChange::Title{text()}},
        E::SelectTool{EditorTool(below(rawValues<EditorTool>.size()))},
        E::Steps{PagewalkFeature::SelectFrame{page}},
        E::Steps{PagewalkFeature::SelectFrame{page}},
        E::Steps{PagewalkFeature::Duplicate{page}},
        E::Steps{PagewalkFeature::Delete{page}},
        E::Steps{PagewalkFeature::AdjustFraming{page}},
        E::DeleteSelection{},
        E::Undo{},
        E::Undo{},
        E::Redo{},
        E::CopyMark{},
        E::PasteMark{},
        E::SetFramingRegion{{fraction(), fraction(), fraction(), fraction()}},
        E::StepFramingLevel{below(3) - 1},
        E::FocusFraming{},
        E::ApplyFraming{},
        E::CancelFraming{},
        E::ShowFullImage{},
        E::Back{},
        E::Export{ExportFeature::StartExport{oneOf<ExportFormat>(
            {ExportFormat::png, ExportFormat::jpg, ExportFormat::gif, ExportFormat::zip, ExportFormat::pdf})}},
        E::Export{ExportFeature::CancelExport{}},
    }));
}

void RandomUser::controlRun()
{
    const QStringList addresses{"https://one.test/", "https://broken.test/", "https://two.test/"};
    if (m_program.store->running()) {
        return m_program.command(
            oneOf<C>({C::Stop{}, C::Stop{}, C::Stop{}, C::Pause{}, C::RequestStop{}, C::CancelStop{}, C::CaptureNow{},
                      C::CaptureNow{}, C::RecoverSource{}, C::StopWebsites{}, C::CancelWebsite{addresses[below(3)]},
                      C::RetryWebsites{addresses}}));
    }
    if (coin())
        return;
    m_program.changeSettings([this](WorkspaceSnapshot& settings) {
        settings.tickshutter.countdown = below(4) / 3;
        settings.tickshutter.interval = 0.2;
        settings.tickshutter.count = 1 + below(5);
        settings.source.source = oneOf({"Screen", "Screen", "Window", "Area"});
        settings.preferences.maxSessions = oneOf({1, 3, 10});
        settings.preferences.autoExport = below(4) == 0;
        settings.preferences.exportPath = below(4) == 0 ? QString() : m_program.home + "/Exports";
    });
    m_program.command(oneOf<C>({C::StartCapture{false}, C::StartCapture{false}, C::StartCapture{true},
                                C::StartCapture{true}, C::CaptureWebsites{addresses}, C::RetryWebsites{addresses}}));
}

void RandomUser::disturbDesktop()
{
    using enum DesktopEvent;
    FakeDesktop& desktop = m_program.desktop;
    const auto click = [&] { desktop.click({160 * fraction(), 100 * fraction()}); };
    doOneOf(
        {click, click, click, [&] { desktop.send(oneOf({displaysChanged, screenLocked, screenUnlocked, didWake})); },
         [&] { desktop.captureFailure = below(6) == 0 ? "The screen is gone." : ""; },
         [&] { desktop.chosenPaths = oneOf<QStringList>({{}, {m_program.home + "/Chosen"}}); },
         [&] { m_program.send(AppFeature::Navigate{WorkspaceSection(below(rawValues<WorkspaceSection>.size()))}); }});
}

void RandomUser::useMenu(QWidget* popup)
{
    auto* menu = qobject_cast<QMenu*>(popup);
    const QPointer<QAction> item = menu ? menu->actions().value(below(menu->actions().size() + 1)) : nullptr;
    popup->close();
    if (item)
        item->trigger();
}

void RandomUser::useWindow()
{
    if (m_program.store->error() && coin())
        m_program.send(AppFeature::ClearError{});
    QCoreApplication::processEvents();
    if (QWidget* popup = QApplication::activePopupWidget())
        return useMenu(popup);

    QWidget* window = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &m_program.window;
    QList<QWidget*> controls = window->findChildren<QWidget*>();
    controls.removeIf(
        [](const QWidget* one) { return !one->isVisible() || !one->isEnabled() || one->focusPolicy() == Qt::NoFocus; });
    if (controls.isEmpty())
        return;
    QPointer<QWidget> control = controls[below(controls.size())];
    if (const auto* area = qobject_cast<QAbstractScrollArea*>(control))
        control = area->viewport();
    const auto point = [this, size = control->size()] {
        return QPoint{below(size.width() + 1), below(size.height() + 1)};
    };

    if (below(4) == 0 || control->inherits("QLineEdit")) {
        control->setFocus();
        if (control)
            QTest::keyClick(control, oneOf({Qt::Key_Down, Qt::Key_Return, Qt::Key_Delete, Qt::Key_Escape, Qt::Key_9}));
        return;
    }
    // The workspace goes on changing in the middle of a drag.
    QTest::mousePress(control, Qt::LeftButton, {}, point());
    if (below(4) == 0) {
        useEditor();
        settle();
    }
    const QPoint end = point();
    if (control)
        QTest::mouseMove(control, end);
    QTest::mouseRelease(control ? control.data() : &m_program.window, Qt::LeftButton, {}, end);
}

} // namespace lumagrid
