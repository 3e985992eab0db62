/*
 * Works forms through their widgets, found by name, with keys typed and menu items triggered. Each
 * helper settles the event loop before it returns, so a test can check the result at once.
 */
#include "Forms.h"

#include "Testing.h"
#include "Widgets.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

namespace lumagrid {

void fill(const QString& field, const QString& text)
{
    settle();
    QWidget* control = findControl(field);
    ASSERT_TRUE(control) << "Nothing is named " << qPrintable(field);
    control->window()->activateWindow();
    control->setFocus();
    settle();
    // Selects the old text, so that the first key typed replaces it.
    QTest::keySequence(control, QKeySequence::SelectAll);
    QTest::keyClicks(control, text);
    settle();
}

void choose(const QString& button, const QStringList& titles)
{
    press(button);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_TRUE(popup) << qPrintable(button) << " opens no menu";
    QAction* item = nullptr;
    for (const QString& title : titles) {
        // The first title is sought in the popup, each further one in the submenu of the item
        // before it, which is never opened. `titles` must therefore name at least one item, and
        // all but the last need a submenu.
        const QList<QAction*> items = (item ? item->menu() : popup)->actions();
        const auto found = std::ranges::find(items, title, &QAction::text);
        ASSERT_NE(found, items.end()) << qPrintable(title);
        item = *found;
    }
    popup->close();
    item->trigger();
    settle();
}

} // namespace lumagrid
