/*
 * Tests the item view with numbered tiles that log what is done to them, and the thumbnail with
 * image files written for the purpose. Each tile's name and id come from its number, not its
 * index, so a test can follow one tile while the range around it changes.
 */
#include <Storage/Files.h>
#include <Stylekit/ItemView.h>
#include <Stylekit/Thumbnail.h>
#include <Testing/Testing.h>
#include <Testing/Widgets.h>

#include <QTest>

using namespace lumagrid;

namespace {

/// Three columns of tiles, each named by its number.
class Numbers : public ItemView {
public:
    // 320 holds three columns of 100 and 200 holds four rows of 50, so 12 tiles are on screen.
    Numbers() : ItemView("Numbers", {.height = 50, .columnWidth = 100})
    {
        resize(320, 200);
        show();
    }

    void showRange(uint first, uint end)
    {
        m_first = first;
        QList<QUuid> ids;
        for (uint number = first; number < end; ++number)
            ids.append(QUuid(number, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0));
        setItems(ids);
        settle();
    }

    // Mutable because the overrides that write to them are const.
    mutable QStringList log;
    mutable QSet<qsizetype> painted;

private:
    void paintItem(QPainter&, qsizetype index, const QRect&) const override { painted.insert(index); }
    Item item(qsizetype index, const QRect& rect) const override
    {
        const QString name = QString::number(m_first + index);
        // Each callback keeps its own copy of the finished entry, as it runs long after `name` is
        // gone.
        const auto note = [&](const char* what) { return [this, entry = what + name] { log.append(entry); }; };
        return {.name = name,
                .click = note("click "),
                .open = note("open "),
                .controls = {{"Tick " + name, {rect.topLeft(), QSize(15, 15)}, note("tick "), false}}};
    }

    uint m_first = 0;
};

} // namespace

TEST(ItemView, PaintsAndNamesOnlyWhatIsOnScreen)
{
    Numbers view;
    view.showRange(0, 10'000);
    view.grab();
    EXPECT_EQ(view.painted.size(), 12);
    // Tiles 0 to 11 fill the view, so 12 is the first that must not be offered.
    EXPECT_FALSE(findItem("12"));
    press("4");
    press("Tick 11");
    EXPECT_EQ(view.log, QStringList({"click 4", "tick 11"}));
}

TEST(ItemView, KeepsItsPlaceWhenItemsComeAndGo)
{
    Numbers view;
    view.showRange(300, 600);
    // Index 150 of a range that starts at 300 is number 450. In the next range it has index 450,
    // yet it must stay at the same place on the screen.
    view.reveal(150);
    const QRect place = findItem("450")->rect();
    view.showRange(0, 900);
    ASSERT_TRUE(findItem("450"));
    EXPECT_EQ(findItem("450")->rect(), place);

    // Down goes one row of three on, from 450 to 453, and Right to 454, which Space ticks. End
    // goes to 899, where the second Down finds no further row, and Return opens it.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Space, Qt::Key_End, Qt::Key_Down, Qt::Key_Return})
        QTest::keyClick(&view, key);
    EXPECT_TRUE(findItem("899"));
    // The current tile 899 is gone, so Return opens the last one left, 4. With no tiles at all it
    // does nothing.
    view.showRange(0, 5);
    QTest::keyClick(&view, Qt::Key_Return);
    view.showRange(0, 0);
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(view.log, QStringList({"tick 454", "open 899", "open 4"}));
}

TEST(Thumbnail, ArrivesLaterAndShowsItsCropOrThePlaceholder)
{
    const TemporaryFolder folder;
    QImage halves(400, 200, QImage::Format_RGB32);
    halves.fill(Qt::red);
    // The temporary painter ends with this statement, before the image is saved.
    QPainter(&halves).fillRect(200, 0, 200, 200, Qt::blue);
    ASSERT_TRUE(halves.save(folder.filePath("halves.png")));
    // 60 bytes keep the PNG's signature and header but cut off the file after that, so it looks
    // like an image until it is decoded.
    writeFile(folder.filePath("damaged.png"), readFile(folder.filePath("halves.png")).left(60));

    ThumbnailView view;
    view.resize(40, 40);
    // Without a path the view shows the placeholder, which serves as the pattern for the failures
    // below.
    const QImage placeholder = view.grab().toImage();
    view.setThumbnail({.path = folder.filePath("halves.png"), .crop = {0.5, 0, 0.5, 1}});
    EXPECT_NE(view.grab().toImage(), placeholder);
    // The crop is the blue half, 200 by 200, and fills the square view. The whole image would be
    // 40 by 20 and leave the pixel at 5, 5 outside the picture.
    EXPECT_TRUE(eventually([&] { return view.grab().toImage().pixelColor(5, 5) == Qt::blue; }));
    for (const char* name : {"damaged.png", "missing.png"}) {
        view.setThumbnail({.path = folder.filePath(name)});
        EXPECT_TRUE(eventually([&] { return view.grab().toImage() == placeholder; })) << name;
    }
}
