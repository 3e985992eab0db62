#include <QApplication>
#include <QWidget>

// The least that a Qt program can do to show a window: the baseline of our start.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(924, 618);
    window.show();
    return QApplication::exec();
}
