/*
 * Sets up the main window and decides what closing it means. Closing, whether by the window's
 * frame or the menu's Quit, arrives in closeEvent, which quits at once or first asks about a run
 * or an export. The window does not close itself: the quit function passed in does the rest.
 */
#include "MainWindow.h"

#include "ColumnWidths.h"
#include "ContentView.h"
#include "LumagridCommands.h"

#include <Stylekit/Stylekit.h>

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

namespace lumagrid {

MainWindow::MainWindow(const StoreOf<AppFeature>& store, std::function<void()> quit)
    : m_store(store), m_quit(std::move(quit))
{
    // Makes the handler for an alert's button. It takes down both alerts whichever was open, and
    // clears the flag before quitting, so that the observer below does not answer a second time.
    const auto answer = [this](bool quits) {
        return [this, quits] {
            m_askingAboutExport = false;
            m_quitConfirmation->setPresented(false);
            m_exportConfirmation->setPresented(false);
            if (quits)
                m_quit();
        };
    };
    m_quitConfirmation = new Alert(this, tr("Capture in progress"),
                                   {{tr("Keep Capturing"), answer(false), Alert::cancel},
                                    {tr("Quit Lumagrid"), answer(true), Alert::destructive}});
    m_quitConfirmation->setMessage(tr("Quitting now stops the current capture. Frames already saved stay available."));
    m_exportConfirmation = new Alert(this, tr("Export in progress"),
                                     {{tr("Keep Exporting"), answer(false), Alert::cancel},
                                      {tr("Quit Lumagrid"), answer(true), Alert::destructive}});
    m_exportConfirmation->setMessage(tr("Quitting now cancels the export and leaves no unfinished file."));

    auto* content = new ContentView(store);
    content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    ui::column(this, {content});
    // Quit in the menu goes through close() rather than m_quit, or it would skip the questions in
    // closeEvent.
    layout()->setMenuBar(new LumagridCommands(store, [this] { close(); }));
    // Once the export is through, quitting costs nothing, and the question would only stand in the way.
    m_store.observe(this, [this, answer](const AppFeature::State&) {
        if (m_askingAboutExport && !isExporting())
            answer(false)();
    });
    setWindowTitle(tr("Lumagrid"));
    // There may be no screen under the pointer, in which case the primary one counts.
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    const QSize available = (screen ? screen : QGuiApplication::primaryScreen())->availableSize();
    // With 1920 by 1080 available, the shares are 1536 by 918, which the upper bound cuts to 1440
    // by 900.
    resize(ColumnWidths::opening(available));
    // On a small screen, or one scaled up, the forms scroll rather than the window reach past its edge.
    store.observe(this, [this, available](const AppFeature::State& state) {
        // The minimum follows the columns on show, but on an 800 by 600 screen even the full 920
        // by 618 is cut to 800 by 600.
        setMinimumSize(ColumnWidths::minimumWindow(state).boundedTo(available));
    });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Accepting the event would close the window before the user has answered.
    event->ignore();
    // A run is asked about first; the export question comes up only when nothing is running.
    if (m_store->running())
        m_quitConfirmation->setPresented(true);
    else if (isExporting())
        m_exportConfirmation->setPresented(m_askingAboutExport = true);
    else
        m_quit();
}

// Single exports and batch exports are tracked in different places, and either is reason enough to
// ask.
bool MainWindow::isExporting() const
{
    return m_store->exportInProgress() || m_store->documents.batchExporting;
}

} // namespace lumagrid
