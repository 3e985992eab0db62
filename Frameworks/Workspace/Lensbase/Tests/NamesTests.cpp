/*
 * Checks the text shown for keys and for controls on the screen. Key labels are computed from a
 * code, characters and modifier bits alone. Control names are asked of a fake desktop, which must
 * be installed first; each case then replaces its controls and waits for the name at a point.
 */
#include <DesktopTestSupport/FakeDesktop.h>
#include <Lensbase/AccessibilityElementName.h>
#include <Lensbase/KeyNames.h>
#include <Testing/Testing.h>

using namespace lumagrid;

TEST(KeyNames, LabelsCombinations)
{
    using namespace KeyNames;
    // The code wins over the characters: 76 is "Enter" even when "x" comes with it.
    EXPECT_EQ(label(76, "x", 0), "Enter");
    // Characters are trimmed and put in capitals, and the unknown bit 0x100 adds no sign. Signs
    // have a fixed order, whatever order the flags are written in.
    EXPECT_EQ(label(1, " s\n", command | shift | 0x100), "⇧⌘S");
    EXPECT_EQ(label(124, std::nullopt, command | shift | option | control), "⌃⌥⇧⌘Right Arrow");
    // Blank characters name nothing, so the code itself is shown.
    EXPECT_EQ(label(10, " ", 0), "Key 10");
}

TEST(KeyNames, NameTheEditingKeysByTheirCodes)
{
    using namespace KeyNames;
    struct Case {
        quint16 code;
        const char* characters;
        const char* name;
    };
    for (const auto [code, characters, expected] :
         {Case{51, "\b", "Delete"}, {117, "Del", "Forward Delete"}, {114, "Ins", "Insert"}}) {
        EXPECT_EQ(name(code, QString(characters)), expected);
        // Qualified because the binding `code` hides the function of that name. The name must lead
        // back to the code it came from.
        EXPECT_EQ(KeyNames::code(expected), code);
        EXPECT_TRUE(all().contains(expected));
    }
    // The code also overrides characters stored with a shortcut, here "DEL".
    EXPECT_EQ(label({117, command, "DEL"}), "⌘Forward Delete");
    EXPECT_EQ(label({19, command | shift, "2"}), "⇧⌘2");
}

TEST(AccessibilityElementName, TakesTheFirstUsableTextOfFourControls)
{
    FakeDesktop& desktop = FakeDesktop::install();
    const QString accented = "e\u0301";
    struct Case {
        QList<Control> controls;
        std::optional<QString> name;
    };
    // A blank title is passed over, and description comes before help, as text does before
    // placeholder. Runs of white space, no-break spaces included, become one space. A fourth
    // control is still read, a fifth is not. The limit of 120 counts whole characters: each
    // accented e is two code units, so 240 units remain and no accent is cut from its letter.
    for (const auto& [controls, name] : {
             Case{{{.title = "  ", .description = "Save", .help = "Help"}}, "Save"},
             {{{.text = " two\n\u00a0words ", .placeholder = "Search"}}, "two words"},
             {{{}, {}, {}, {.title = "Toolbar"}}, "Toolbar"},
             {{{}, {}, {}, {}, {.title = "Toolbar"}}, std::nullopt},
             {{{.title = accented.repeated(200)}}, accented.repeated(120)},
         }) {
        desktop.controls = controls;
        EXPECT_EQ(await(AccessibilityElementName::name(QPointF())), name);
    }
    // The last case's controls are still set, so only the missing accessibility can take the name
    // away.
    desktop.accessibility = false;
    EXPECT_EQ(await(AccessibilityElementName::name(QPointF())), std::nullopt);
}

TEST(AccessibilityElementName, ReadsAControlAsAPersonDoes)
{
    FakeDesktop& desktop = FakeDesktop::install();
    struct Case {
        Control control;
        QString name;
    };
    // An underscore is dropped where it starts a word, as in "_As", but kept inside
    // "file_name.txt". In "_Cancel Cancel" the label's second copy goes too. The colon in "16:9"
    // has no space after it and cuts nothing.
    for (const auto& [control, name] : {
             // Mnemonics, required marks and the colon after a field's label are no part of what is read.
             Case{{.title = "_Cancel Cancel"}, "Cancel"},
             {{.title = "Save _As"}, "Save As"},
             {{.title = "Full name *"}, "Full name"},
             {{.title = "Full name*"}, "Full name"},
             {{.title = "Search for:"}, "Search for"},
             {{.title = "file_name.txt"}, "file_name.txt"},
             // A pictograph or an identifier yields to the tooltip; a sign, or either without a tooltip, does not.
             {{.title = "🗑", .description = "Delete draft"}, "Delete draft"},
             {{.title = "AppMenu", .help = "Display the Menu"}, "Display the Menu"},
             {{.title = "send_button", .description = "Send"}, "Send"},
             {{.title = "PushButton"}, "PushButton"},
             {{.title = "×", .description = "Multiplication"}, "×"},
             {{.title = "Sign-in", .description = "Sign in to your account"}, "Sign-in"},
             // A tooltip that explains after a colon names by what comes before it.
             {{.description = "Text Tool: Create or edit text layers"}, "Text Tool"},
             {{.description = "Note: the list is long and has many words in it"}, "Note"},
             {{.description = "Ratio 16:9"}, "Ratio 16:9"},
         }) {
        // One control alone, so no other can supply the name when its own texts are refused.
        desktop.controls = {control};
        EXPECT_EQ(await(AccessibilityElementName::name(QPointF())), name) << qPrintable(control.title);
    }
}
