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
    const auto answer = [this](bool quits) {
        return [this, quits] {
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
    layout()->setMenuBar(new LumagridCommands(store, [this] { close(); }));
    setWindowTitle(tr("Lumagrid"));
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    const QSize available = (screen ? screen : QGuiApplication::primaryScreen())->availableSize();
    resize(ColumnWidths::opening(available));
    // On a small screen, or one scaled up, the forms scroll rather than the window reach past its edge.
    store.observe(this, [this, available](const AppFeature::State& state) {
        setMinimumSize(ColumnWidths::minimumWindow(state).boundedTo(available));
    });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (m_store->running())
        m_quitConfirmation->setPresented(true);
    else if (m_store->exportInProgress() || m_store->documents.batchExporting)
        m_exportConfirmation->setPresented(true);
    else
        m_quit();
}

} // namespace lumagrid
