/*
 * Tests the wording and the controls by sending real key, hover and click events to widgets that
 * are shown. Callbacks write into local variables, which are then compared with what the user
 * should have caused. Tests that type or move the focus first go through `focus`, since keys and
 * focus changes need a window that is active.
 */
#include <Stylekit/Stylekit.h>
#include <Testing/Testing.h>

#include <QApplication>
#include <QDialog>
#include <QHelpEvent>
#include <QMenu>
#include <QTest>
#include <QToolTip>

using namespace lumagrid;

static void focus(QWidget& widget)
{
    widget.show();
    widget.activateWindow();
    widget.setFocus();
    // A window system may activate the window only later, so the focus is waited for.
    ASSERT_TRUE(eventually([&] { return widget.hasFocus(); }));
}

// Shortcuts in brackets are translated, while a lone symbol within a sentence stays. The singular
// is for exactly 1: 11 and 21 also end in that digit but keep their plural.
TEST(Wording, NamesThisDesktopsKeys)
{
    for (const auto [english, shown] : {std::pair{"Redo (⇧⌘Z)", "Redo (Ctrl+Shift+Z)"},
                                        {"⌃⌥2", "Super+Alt+2"},
                                        {"Command (⌘)", "Ctrl"},
                                        {"1 steps captured", "1 step captured"},
                                        {"21 steps captured", "21 steps captured"},
                                        {"Capture complete · 1 screenshots", "Capture complete · 1 screenshot"},
                                        {"Capture complete · 11 screenshots", "Capture complete · 11 screenshots"},
                                        {"Capture incomplete · 1 screenshots", "Capture incomplete · 1 screenshot"},
                                        {"A ⌘ alone", "A ⌘ alone"}})
        EXPECT_EQ(localized(english), shown);
}

// The stored "Delete" is the key that deletes backwards, hence "Backspace", and "Forward Delete"
// becomes "Delete". Names count only as a whole, so "Delete Key" stays. Super stands for ⌃ and
// Ctrl for ⌘, and the modifiers come out in an order of their own, with Ctrl before Alt although ⌘
// is stored last.
TEST(Wording, NamesKeysAsThisDesktopsKeyboardDoes)
{
    for (const auto [stored, shown] : {std::pair{"Delete", "Backspace"},
                                       {"Forward Delete", "Delete"},
                                       {"⌘Delete", "Ctrl+Backspace"},
                                       {"⇧⌘Forward Delete", "Ctrl+Shift+Delete"},
                                       {"Return", "Enter"},
                                       {"⌘INS", "Ctrl+Insert"},
                                       {"⌃⌥⇧⌘Right Arrow", "Super+Ctrl+Alt+Shift+Right Arrow"},
                                       {"⇧⌘S", "Ctrl+Shift+S"},
                                       {"Delete Key", "Delete Key"},
                                       {"None", "None"}})
        EXPECT_EQ(localizedKey(stored), shown);
}

TEST(NumberField, LetsTheUserTypeThroughValuesThatTheStateChanges)
{
    double stored = 20;
    // The callback writes the limited value back into the field, as a state that renders its
    // controls would. A typed 4 is limited to 10, and if that replaced the text, the rest of 42.50
    // would end up behind it.
    NumberField field("Size", [&](double typed) { field.setValue(stored = std::clamp(typed, 10.0, 99.0)); }, 3);
    field.setValue(stored);
    focus(field);
    field.selectAll();
    QTest::keyClicks(&field, "42.50");
    // The last zero is still there, so the text hasn't been rewritten from the number 42.5.
    EXPECT_EQ(field.text(), "42.50");
    QTest::keyClicks(&field, "x");
    EXPECT_EQ(stored, 42.5);
    // Return ends the typing, and the field then shows the stored value in its usual form, without
    // the x and the zero.
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(field.text(), "42.5");
}

TEST(TextArea, RenderingNeitherReportsNorMovesTheCaret)
{
    QStringList reported;
    TextArea area("Note", [&](const QString& text) {
        reported.append(text);
        // Sets the same text again from within the report, which must neither cause another report
        // nor move the caret.
        area.setValue(text);
    });
    area.setValue("ad");
    focus(area);
    // From the start of "ad" to between its letters. If the caret jumped to the end after "b", the
    // next key would give "abdc".
    QTest::keyClick(&area, Qt::Key_Right);
    QTest::keyClicks(&area, "bc");
    EXPECT_EQ(reported, QStringList({"abd", "abcd"}));
}

// Escape answers with the cancel button, Return with the preferred one, and closing the window
// counts as cancel again, which gives "nyn". The alert stays open through all three, as only
// `setPresented(false)` takes it away.
TEST(Alert, AnswersByKeyAndClosesOnlyWhenTold)
{
    QWidget owner;
    owner.show();
    QString answers;
    Alert alert(&owner, "Sure?",
                {{"No", [&] { answers += "n"; }, Alert::cancel}, {"Yes", [&] { answers += "y"; }, Alert::preferred}});
    alert.setPresented(true);
    QWidget* window = QApplication::activeModalWidget();
    // Stops here if no modal window has opened, since the lines below use the pointer.
    ASSERT_TRUE(window);
    QTest::keyClick(window, Qt::Key_Escape);
    QTest::keyClick(window, Qt::Key_Return);
    window->close();
    EXPECT_EQ(answers, "nyn");
    EXPECT_TRUE(window->isVisible());
    alert.setPresented(false);
    EXPECT_FALSE(QApplication::activeModalWidget());
}

TEST(Label, ShowsWhatItsEllipsisHidesOnHover)
{
    const QString path = "/home/someone/Documents/Guides/Exports/Spring Release";
    struct Case {
        int width;
        bool wraps;
        QString hint;
    };
    // The tip that shows comes last, as a hidden one keeps its text for a while.
    for (const auto& [width, wraps, hint] : {Case{900, false, {}}, {120, true, {}}, {120, false, path}}) {
        Label label(path, {.wraps = wraps});
        label.setFixedWidth(width);
        label.show();
        QHelpEvent hover(QEvent::ToolTip, {4, 4}, label.mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(&label, &hover);
        EXPECT_EQ(QToolTip::text(), hint) << width;
    }
}

// Keyboard focus that enters a scroll area from outside has to scroll to the control it lands on.
TEST(Scroll, BringsTheControlThatTheKeyboardReachesIntoView)
{
    std::vector<ui::Item> buttons;
    // More buttons than a window 240 high can show, so the last one starts out of view.
    for (int number = 1; number <= 30; ++number)
        buttons.emplace_back(ui::button(QString("Step %1").arg(number), [] {}));
    QScrollArea* form = ui::scroll(ui::column(buttons));
    auto* below = ui::button("Start", [] {});
    QWidget window;
    ui::column(&window, {ui::fill(form), below});
    window.resize(300, 240);
    window.show();
    focus(*below);

    // From outside the form, as Shift+Tab from the button below it goes.
    QTest::keyClick(below, Qt::Key_Backtab);
    QWidget* last = QApplication::focusWidget();
    ASSERT_TRUE(last && form->widget()->isAncestorOf(last));
    // Compared in the coordinates of the viewport, because the button's own position is relative
    // to the scrolled content and doesn't change with scrolling.
    const QRect shown(last->mapTo(form->viewport(), QPoint()), last->size());
    EXPECT_TRUE(form->viewport()->rect().contains(shown));
}

TEST(Menu, OpensUpwardsWithoutRoomBelowAndNeverLeavesTheMainWindow)
{
    struct Case {
        int top;
        bool inSheet, upwards;
    };
    // The window reaches from 100 to 400 on the screen. A button at 250 stands at 350, with just
    // 50 left down to the window's edge, so its menu opens upwards. At 120 there are 180 from the
    // button's top downwards and 120 above it, and the menu opens downwards.
    for (auto [top, inSheet, upwards] :
         {Case{10, false, false}, {250, false, true}, {250, true, true}, {120, false, false}}) {
        QWidget window;
        window.setGeometry(100, 100, 400, 300);
        QDialog sheet(&window);
        auto* button = ui::menuButton("Menu", [](QMenu& menu) {
            for (const char* name : {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"})
                ui::addItem(menu, name, [] {});
        });
        button->setParent(inSheet ? static_cast<QWidget*>(&sheet) : &window);
        button->move(20, inSheet ? 10 : top);
        window.show();
        if (inSheet) {
            // Puts the button, which lies 10 below the sheet's top, at the same height on the
            // screen as without a sheet: 100 + 250 - 10 + 10 = 350. The sheet is only 60 high, so
            // this shows that the main window sets the limits, not the sheet.
            sheet.setGeometry(150, 100 + top - 10, 200, 60);
            sheet.show();
        }
        button->click();
        ASSERT_TRUE(eventually([] { return QApplication::activePopupWidget(); }));
        QWidget* menu = QApplication::activePopupWidget();
        const QRect opened = menu->geometry();
        EXPECT_TRUE(window.geometry().contains(opened)) << top << inSheet;
        // Upwards means that the menu ends above the button's top edge.
        EXPECT_EQ(opened.bottom() < button->mapToGlobal(QPoint()).y(), upwards) << top << inSheet;
        menu->close();
        settle();
    }
}
