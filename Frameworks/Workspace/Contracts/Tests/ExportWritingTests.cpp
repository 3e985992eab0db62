#include <Contracts/ExportWriting.h>
#include <Testing/Testing.h>

#include <QThread>

using namespace lumagrid;

namespace {

/// What a writer was asked to do, from the workers.
struct Journal {
    std::atomic<int> preparing = 0;
    std::atomic<int> prepared = 0;
    std::atomic<bool> held = false;
    QList<qsizetype> added;
    std::atomic<bool> finished = false;
    std::atomic<bool> overlapped = false;
};

/// Each of its images weighs more than the whole budget, so that each must wait until the one before it is written.
class HeavyWriter {
public:
    static constexpr qint64 bytesPerPixel = exportBudget;

    explicit HeavyWriter(std::shared_ptr<Journal> journal) : m_journal(std::move(journal)) {}

    qsizetype prepare(const Image& image, const std::stop_token&) const
    {
        if (++m_journal->preparing > 1)
            m_journal->overlapped = true;
        m_journal->held.wait(true);
        --m_journal->preparing;
        ++m_journal->prepared;
        return image.width() - 1;
    }
    void add(qsizetype index, qsizetype item)
    {
        if (m_journal->preparing > 0 || item != index)
            m_journal->overlapped = true;
        m_journal->added.append(item);
    }
    void finish() { m_journal->finished = true; }

private:
    std::shared_ptr<Journal> m_journal;
};

/// What it makes of an image weighs nothing.
class LightWriter : public HeavyWriter {
public:
    static constexpr qint64 bytesPerPixel = 0;
    using HeavyWriter::HeavyWriter;
};

/// It weighs each image in all, at the whole budget.
class WeighingWriter : public LightWriter {
public:
    using LightWriter::LightWriter;
    qint64 weight(const Image&) const { return exportBudget; }
};

/// Images that say which they are by their width, and take `workingBytes` to make.
QList<Image> numberedImages(int count, qint64 workingBytes = 0)
{
    QList<Image> images;
    for (int index = 0; index < count; ++index)
        images.append(Image(QSize(index + 1, 1), [] { return QImage(); }, workingBytes));
    return images;
}

} // namespace

TEST(ExportWriting, ImagesThatFillTheBudgetWaitTheirTurnAndAllArriveInOrder)
{
    const auto journal = std::make_shared<Journal>();
    QList<qint64> counts;
    await(runWriter<HeavyWriter>(numberedImages(12), [&](qint64 count) { counts.append(count); }, journal));
    EXPECT_FALSE(journal->overlapped);
    EXPECT_EQ(journal->added, QList<qsizetype>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(counts, QList<qint64>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_TRUE(journal->finished);
}

TEST(ExportWriting, ImagesThatTakeTheBudgetToMakeWaitTheirTurn)
{
    const auto journal = std::make_shared<Journal>();
    await(runWriter<LightWriter>(numberedImages(12, exportBudget), {}, journal));
    EXPECT_FALSE(journal->overlapped);
    EXPECT_EQ(journal->added.size(), 12);
}

TEST(ExportWriting, ImagesThatTheWriterWeighsAtTheBudgetWaitTheirTurn)
{
    const auto journal = std::make_shared<Journal>();
    await(runWriter<WeighingWriter>(numberedImages(12), {}, journal));
    EXPECT_FALSE(journal->overlapped);
    EXPECT_EQ(journal->added.size(), 12);
}

TEST(ExportWriting, CancellingEndsTheImagesThatWaitForTheBudget)
{
    const auto journal = std::make_shared<Journal>();
    journal->held = true;
    Running<void> running(runWriter<HeavyWriter>(numberedImages(12), {}, journal));
    ASSERT_TRUE(eventually([&] { return journal->preparing == 1; }));
    running.cancel();
    EXPECT_THROW(running.result(), CancellationError);
    journal->held = false;
    journal->held.notify_all();
    waitForWorkers();
    EXPECT_EQ(journal->prepared, 1);
    EXPECT_TRUE(journal->added.isEmpty());
    EXPECT_FALSE(journal->finished);
}

TEST(ExportWriting, EveryExportKeepsRoomForWhatExportsLeaveAndCountsWhatTheProgramGainedBeyondIt)
{
    constexpr qint64 megabyte = 1'000'000;
    const struct {
        qint64 heldAtFirst, held, room;
    } cases[] = {
        // The first export keeps room for what exports leave, and a later one that holds that has the same room.
        {54, 54, 386},
        {54, 84, 386},
        {54, 94, 386},
        // Beyond it, what the program gained counts, and what it gave back is room again.
        {54, 120, 360},
        {150, 150, 290},
        {150, 250, 230},
        {150, 120, 320},
        // Never more than the budget, nor less than a quarter of it.
        {10, 10, 420},
        {54, 900, 105},
    };
    for (const auto& case_ : cases)
        EXPECT_EQ(exportRoomFor(case_.heldAtFirst * megabyte, case_.held * megabyte), case_.room * megabyte)
            << case_.heldAtFirst << " " << case_.held;
}
