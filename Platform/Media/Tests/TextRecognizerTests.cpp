#include <Media/TextRecognizer.h>
#include <Testing/Lettering.h>
#include <Testing/Testing.h>

using namespace lumagrid;

TEST(TextRecognizer, FindsWordsWhereTheyAreAllDownATallScreen)
{
    // Tall enough at twice the size of a screen to be read in several bands.
    const QStringList labels{"Preferences", "Notifications", "Security", "Display", "Keyboard", "Printers", "Sharing"};
    Lettering lettering({2000, 3200}, 26);
    std::map<QString, QRectF> drawn;
    for (int index = 0; const QString& label : labels) {
        const QPoint place(60 + index * 200, 200 + index * 440);
        lettering.painter.drawText(place, label);
        const QRectF ink = QFontMetricsF(lettering.font).tightBoundingRect(label).translated(place);
        const QSizeF size = lettering.pixels.size();
        drawn[label] = {ink.x() / size.width(), ink.y() / size.height(), ink.width() / size.width(),
                        ink.height() / size.height()};
        ++index;
    }
    const QImage screen = lettering.finished();

    std::map<QString, QRectF> found;
    for (const RecognizedWord& word : TextRecognizer().words(screen))
        found[word.text] = word.box;
    for (const auto& [label, box] : drawn) {
        ASSERT_TRUE(found.contains(label)) << qPrintable(label);
        // The box is as high as the line, so it holds the ink with a little to spare.
        EXPECT_NEAR(found[label].center().y(), box.center().y(), 0.004) << qPrintable(label);
        EXPECT_NEAR(found[label].left(), box.left(), 0.004) << qPrintable(label);
    }
}
