/*
 * Shows file dialogs without blocking the event loop and returns the chosen paths through
 * coroutines. The public choosers differ in the file mode they pass on to `runPanel`, which sets
 * up a dialog, opens it and waits on a promise. A cancelled panel gives an empty list, which
 * `chooseOne` turns into no value.
 */
#include "BasicDesktop.h"

#include "OwnWindows.h"

#include <Flow/Promise.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QScopeGuard>

namespace lumagrid {

namespace {

QWidget* panelParent()
{
    if (QWidget* sheet = QApplication::activeModalWidget())
        return sheet;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    const QWindow* window = mainWindow();
    // `find` gives null for a window that belongs to no widget, and the panel then has no parent.
    return window ? QWidget::find(window->winId()) : nullptr;
}

QString nameFilter(const QString& description, const QStringList& extensions)
{
    // "Images" with png and jpg gives "Images (*.png *.jpg)". An empty list would leave a bare
    // "*.", so callers pass at least one extension.
    return QString("%1 (*.%2)").arg(description, extensions.join(" *."));
}

/// Where a panel that names no folder starts: where the last one was confirmed, else the home folder. Qt's own
/// panel would otherwise open wherever the program happened to be started, every time.
QString& lastFolder()
{
    static QString folder = QDir::homePath();
    return folder;
}

/// Qt's own panel, which stands in where the desktop offers none, is small and cuts names and dates short.
void makeRoomForNames(QFileDialog& dialog)
{
    dialog.resize(780, 480);
    if (auto* columns = dialog.findChild<QHeaderView*>()) {
        // A last section that stretches would ignore the width set below.
        columns->setStretchLastSection(false);
        columns->setSectionResizeMode(0, QHeaderView::Stretch);
        columns->resizeSection(columns->count() - 1, 150);
    }
}

Task<QStringList> runPanel(FilePanel panel, QFileDialog::FileMode mode)
{
    checkCancellation();
    // The parent owns the dialog too and may delete it during the wait. The pointer is then null,
    // and the guard's delete does nothing.
    const QPointer dialog = new QFileDialog(panelParent());
    const auto close = qScopeGuard([&] { delete dialog; });
    makeRoomForNames(*dialog);
    dialog->setFileMode(mode);
    dialog->setOption(QFileDialog::ShowDirsOnly, mode == QFileDialog::Directory);
    dialog->setDirectory(panel.folder.isEmpty() ? lastFolder() : panel.folder);
    if (!panel.extensions.isEmpty()) {
        dialog->setOption(QFileDialog::HideNameFilterDetails);
        dialog->setNameFilter(nameFilter(QFileDialog::tr("Supported files"), panel.extensions));
    }
    if (mode == QFileDialog::AnyFile) {
        // The name is often a title, whose slashes must not lead to another folder.
        const QString name = panel.name.replace('/', '-');
        // "Q1/Q2.pdf" has become "Q1-Q2.pdf" by now, so the filter reads "PDF (*.pdf)", and a name
        // typed without an extension gets "pdf".
        const QString extension = QFileInfo(name).suffix();
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        if (!extension.isEmpty()) {
            dialog->setNameFilter(nameFilter(extension.toUpper(), {extension}));
            dialog->setDefaultSuffix(extension);
        }
        dialog->selectFile(name);
    }
    if (!panel.prompt.isEmpty()) {
        dialog->setWindowTitle(panel.prompt);
        dialog->setLabelText(QFileDialog::Accept, panel.prompt);
    }

    const Promise<QStringList> chosen;
    QObject::connect(dialog, &QDialog::finished, [=](int result) {
        const QStringList paths = result == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
        // A chosen folder is remembered itself, a file by the folder it is in: "/a/b.txt" leaves
        // "/a". Cancelling changes nothing.
        if (!paths.isEmpty())
            lastFolder() = mode == QFileDialog::Directory ? paths.first() : QFileInfo(paths.first()).absolutePath();
        chosen.resolve(paths);
    });
    // A dialog deleted along with its parent may never report that it finished, and the coroutine
    // would wait on. This also fires when the guard deletes the dialog after a normal end, with
    // the promise resolved already.
    QObject::connect(dialog, &QObject::destroyed, [=] { chosen.resolve(); });
    dialog->open();
    co_return co_await chosen.wait();
}

Task<std::optional<QString>> chooseOne(FilePanel panel, QFileDialog::FileMode mode)
{
    const QStringList paths = co_await runPanel(std::move(panel), mode);
    co_return paths.isEmpty() ? std::nullopt : std::optional(paths.first());
}

} // namespace

Task<QStringList> BasicDesktop::chooseFiles(FilePanel panel)
{
    return runPanel(std::move(panel), QFileDialog::ExistingFiles);
}

Task<std::optional<QString>> BasicDesktop::chooseFolder(FilePanel panel)
{
    return chooseOne(std::move(panel), QFileDialog::Directory);
}

Task<std::optional<QString>> BasicDesktop::chooseSaveFile(FilePanel panel)
{
    return chooseOne(std::move(panel), QFileDialog::AnyFile);
}

} // namespace lumagrid
