#include <Media/TextRecognizer.h>
#include <Testing/Testing.h>

#include <QPainter>

using namespace lumagrid;

TEST(TextRecognizer, FindsWordsWhereTheyAreAllDownATallScreen)
{
    // Tall enough at twice the size of a screen to be read in several bands.
    const QStringList labels{"Preferences", "Notifications", "Security", "Display", "Keyboard", "Printers", "Sharing"};
    QImage screen(2000, 3200, QImage::Format_RGB32);
    screen.fill(Qt::white);
    QPainter painter(&screen);
    QFont font("Inter");
    font.setPixelSize(26);
    painter.setFont(font);
    std::map<QString, QRectF> drawn;
    for (int index = 0; const QString& label : labels) {
        const QPoint place(60 + index * 200, 200 + index * 440);
        painter.drawText(place, label);
        const QRectF ink = QFontMetricsF(font).tightBoundingRect(label).translated(place);
        drawn[label] = {ink.x() / screen.width(), ink.y() / screen.height(), ink.width() / screen.width(),
                        ink.height() / screen.height()};
        ++index;
    }
    painter.end();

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
