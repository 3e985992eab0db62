// A Qt program with known pixels, which turns a page on each Right Arrow. It tells on its standard output what happens.

#include "../Support/PagePattern.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QPushButton>

namespace {

// Flushes after each line, because output into a pipe is otherwise held back until a buffer fills
// and a waiting reader would see nothing.
void tell(const QString& line)
{
    std::puts(qPrintable(line));
    std::fflush(stdout);
}

class Pages : public QWidget {
public:
    Pages()
    {
        setFocusPolicy(Qt::StrongFocus);
        // Without this a click on the button could take the focus, and the arrow keys would no
        // longer reach `keyPressEvent`.
        m_button.setFocusPolicy(Qt::NoFocus);
        m_button.setVisible(QApplication::arguments().contains("--button"));
    }

private:
    // Screen position and size in device pixels: at a ratio of 2, content at (100, 100) of 400 x
    // 300 gives 200, 200, 800, 600.
    QRect inPixels(const QWidget& widget) const
    {
        return {widget.mapToGlobal(QPoint()) * devicePixelRatio(), widget.size() * devicePixelRatio()};
    }

    // The name comes last, so that it may contain spaces without shifting the four numbers.
    void tellPlace(const QString& name, const QWidget& widget) const
    {
        const QRect rect = inPixels(widget);
        tell(
            QString("place %1 %2 %3 %4 %5").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()).arg(name));
    }

    // A move changes no pixel of the content but every told place, so it paints again to tell the
    // new ones.
    void moveEvent(QMoveEvent*) override { update(); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).drawImage(rect(), lumagrid::pagePattern(m_page, size()));
        // Later, when the pixels have been handed to the server.
        QTimer::singleShot(0, this, [this, page = m_page] {
            // The page number is captured by value, so a later key press cannot alter what this
            // paint reports. "page" is told last: whoever reads it can already read the places.
            QGuiApplication::sync();
            tellPlace(m_button.text(), m_button);
            tellPlace("content", *this);
            tell(QString("page %1").arg(page));
        });
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // A modifier or lock key pressed on its own is not told; it shows up in the combination of
        // the key that follows.
        if (event->key() >= Qt::Key_Shift && event->key() <= Qt::Key_ScrollLock)
            return;
        tell("key " + QKeySequence(event->keyCombination()).toString());
        if (event->key() == Qt::Key_Right) {
            ++m_page;
            // Unlike `update`, this paints at once, so quick presses are not merged and each page
            // is drawn and told.
            repaint();
        }
    }

    void mousePressEvent(QMouseEvent*) override { tell("click content"); }

    int m_page = 1;
    QPushButton m_button{"Bookmark", this};
};

} // namespace

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    Pages pages;
    pages.setWindowTitle(arguments.value(1));
    pages.setGeometry(arguments.value(2).toInt(), arguments.value(3).toInt(), arguments.value(4).toInt(),
                      arguments.value(5).toInt());
    pages.show();
    return QApplication::exec();
}
