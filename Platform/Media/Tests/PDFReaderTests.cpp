/*
 * Checks PDFReader on small files made afresh in a temporary folder. Both tests start from
 * writeSample: one compares reading by path with reading from bytes, the other damages or encrypts
 * the sample, for which the qpdf program must be installed.
 */
#include <Flow/Background.h>
#include <Media/PDFReader.h>
#include <Storage/Files.h>
#include <Testing/Testing.h>

#include <QPainter>
#include <QPdfWriter>

#include <sys/stat.h>

using namespace lumagrid;

namespace {

/// Two pages, 200 x 100 and 300 x 400 points, the first with a red left half.
QString writeSample(const TemporaryFolder& folder)
{
    const QString path = folder.filePath("sample.pdf");
    QPdfWriter writer(path);
    // At 72 dots per inch a painter unit is one point, so the red half is 100 points wide.
    writer.setResolution(72);
    writer.setPageMargins({});
    writer.setPageSize(QPageSize(QSize(200, 100), {}, QPageSize::ExactMatch));
    QPainter painter(&writer);
    painter.fillRect(0, 0, 100, 100, Qt::red);
    writer.setPageSize(QPageSize(QSize(300, 400), {}, QPageSize::ExactMatch));
    writer.newPage();
    // The painter and then the writer are destroyed on return, which completes the file.
    return path;
}

} // namespace

TEST(PDFReader, MeasuresPagesAndRendersThemOnWhiteOnAnyThread)
{
    const TemporaryFolder folder;
    const QString path = writeSample(folder);
    for (const PDFReader& reader :
         {await(background([path] { return PDFReader::fromFile(path); })), PDFReader::fromBytes(readFile(path))}) {
        EXPECT_EQ(reader.pageCount(), 2);
        EXPECT_EQ(reader.pageSize(0), QSizeF(200, 100));
        EXPECT_EQ(reader.pageSize(1), QSizeF(300, 400));
        // Pages count from 0, so 2 is just past the end: its size is empty, while rendering it
        // fails.
        EXPECT_FALSE(reader.pageSize(2));
        EXPECT_NE(failureOf([&] { reader.render(2, {10, 10}); }), "");

        const QImage page = await(background([reader] { return reader.render(0, {600, 300}); }));
        EXPECT_EQ(page.size(), QSize(600, 300));
        // The page is drawn at three times its size, so the red ends at x = 300; both probes keep
        // 10 pixels away from that edge.
        EXPECT_EQ(page.pixel(290, 150), qRgb(255, 0, 0));
        EXPECT_EQ(page.pixel(310, 150), qRgb(255, 255, 255));
    }
}

TEST(PDFReader, TellsLockedFilesFromBrokenOnes)
{
    const TemporaryFolder folder;
    const QString sample = writeSample(folder);
    outputOf("qpdf", {"--encrypt", "secret", "owner", "256", "--", sample, folder.filePath("locked")});
    // With an empty user password it opens without asking, unlike the locked one.
    outputOf("qpdf", {"--encrypt", "", "owner", "256", "--", sample, folder.filePath("restricted")});
    writeFile(folder.filePath("empty"), {});
    writeFile(folder.filePath("text"), "No PDF at all");
    writeFile(folder.filePath("truncated"), readFile(sample).left(200));
    // Nothing ever writes to this pipe, so a reader that waited for it would hang the test.
    mkfifo(qPrintable(folder.filePath("pipe")), 0600);

    EXPECT_THROW(PDFReader::fromFile(folder.filePath("locked")), LockedPDFError);
    for (const char* name : {"empty", "text", "truncated", "pipe", "missing", "."})
        EXPECT_EQ(failureOf([&] { PDFReader::fromFile(folder.filePath(name)); }), "The file is not a readable PDF.")
            << name;
    EXPECT_EQ(PDFReader::fromFile(folder.filePath("restricted")).pageCount(), 2);
}
