/*
 * Watches the drag events of another widget through an event filter, accepts those that carry
 * addresses and passes on the local image files once they are dropped.
 */
#include "FileDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QMimeDatabase>

namespace lumagrid {

static QStringList imageFiles(const QList<QUrl>& addresses)
{
    QStringList files;
    for (const QUrl& address : addresses) {
        const QString path = address.toLocalFile();
        // Goes by the file name alone, without opening the file. An address that is not local
        // gives an empty path, which matches no image type.
        if (QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().startsWith("image/"))
            files.append(path);
    }
    return files;
}

// The target becomes the parent, so the filter is deleted along with it.
FileDrop::FileDrop(QWidget* target, std::function<void(QStringList)> onDrop, std::function<void(bool)> onHover)
    : QObject(target), m_onDrop(std::move(onDrop)), m_onHover(std::move(onHover))
{
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

bool FileDrop::eventFilter(QObject*, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Runs ahead of `m_onDrop`, so the hover has ended by the time the files are reported.
    if (m_onHover && (type == QEvent::DragLeave || type == QEvent::Drop))
        m_onHover(false);
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    if (!drop->mimeData()->hasUrls())
        return false;
    // Never a move, after which the file manager would delete the originals.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop)
        m_onDrop(imageFiles(drop->mimeData()->urls()));
    else if (m_onHover)
        m_onHover(true);
    return true;
}

} // namespace lumagrid
