/*
 * Draws a frame with known secrets, exports it for real in one format per test case, and looks for
 * traces of those secrets in the result. The fixture paints the page, then crops and marks it,
 * then selects it for export; the test exports it and has picturesIn() get the pictures back out
 * with outside programs. Both secrets lie on pure green and the rest of the frame is white with
 * text, so a single colour measure tells whether either shows through. For PDF the text is
 * searched as well, since words could remain there without being seen.
 */
#include <ExportTestSupport/LiveExport.h>
#include <Imaging/Png.h>
#include <PaperoutTestSupport/PDFProbe.h>
#include <Stylekit/WorkspaceTheme.h>

#include <QDirIterator>

using namespace lumagrid;

namespace {

// One test case: `name` picks the exporter and the unpacking program, `ofDocument` whether the
// page belongs to a document or to a captured session.
struct Format {
    const char* name;
    bool ofDocument;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Format.
// Failures then show "PDFOfDocument" instead of raw bytes.
void PrintTo(const Format& format, std::ostream* out)
{
    *out << format.name << (format.ofDocument ? "OfDocument" : "OfCapture");
}

/// A frame with one public word, one secret under a redaction and one outside the crop, both on a telltale green.
struct Privacy : LiveExport, testing::WithParamInterface<Format> {
    static constexpr QSize size{800, 600};

    Privacy()
    {
        GetParam().ofDocument ? workspace.addDocument("Guide", "A", size) : workspace.addSession("Run", "A", size);
        QImage pixels(size, QImage::Format_RGB32);
        pixels.fill(Qt::white);
        QPainter painter(&pixels);
        painter.setFont(WorkspaceTheme::font(48));
        painter.fillRect(80, 240, 400, 120, Qt::green);
        painter.fillRect(0, 480, 800, 120, Qt::green);
        painter.drawText(100, 120, "Welcome");
        painter.drawText(100, 320, "Password");
        painter.drawText(100, 560, "Salary");
        // The painter has to let go of the image before its pixels are encoded.
        painter.end();
        writeFile(workspace->fileURL(workspace.page('A')), encodePNG(pixels));

        // The blur comes last and touches both secrets: it must neither uncover nor spread them.
        editPage('A', [](CaptureFrame& frame) {
            // 0.8 of 600 rows is 480, the row at which the green band behind "Salary" begins.
            frame.crop = FrameCrop{.height = 0.8};
            // In pixels this is x 80 to 480 and y 240 to 360, exactly the green box behind
            // "Password". An opacity of 0 must not make the redaction see-through. The blur below
            // it starts at 0.3 × 600 = 180 and runs to the bottom edge, across the crop's border.
            frame.marks = {{.kind = Mark::Kind::redact, .x = 0.1, .y = 0.4, .width = 0.5, .height = 0.2, .opacity = 0},
                           {.kind = Mark::Kind::blur, .y = 0.3, .width = 1, .height = 0.7, .blurStrength = 20}};
        });
        select("A");
    }

    /// Every picture that outside programs find in the export.
    QList<QImage> picturesIn(const QString& path) const
    {
        // PNG, JPG and WebP have no branch here: their pictures are found only when `path` is
        // itself a folder. Otherwise the list stays empty and the test stops at its count.
        const QString format = GetParam().name;
        const TemporaryFolder unpacked;
        if (format == "PDF")
            outputOf("pdfimages", {"-png", path, unpacked.filePath("image")});
        else if (format == "ZIP")
            outputOf("unzip", {path, "*.png", "-d", unpacked.path()});
        else if (format == "GIF" || format == "MP4")
            outputOf("ffmpeg", {"-i", path, unpacked.filePath("%d.png")});
        QList<QImage> pictures;
        for (QDirIterator files(QFileInfo(path).isDir() ? path : unpacked.path(), QDir::Files,
                                QDirIterator::Subdirectories);
             files.hasNext();)
            pictures.append(QImage(files.next()));
        return pictures;
    }
};

// Measures green minus red, at its highest over the picture: 255 for pure green, 0 for white,
// black and any grey, so ordinary text doesn't count.
int strongestGreen(const QImage& picture)
{
    int strongest = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            strongest = std::max(strongest, qGreen(picture.pixel(x, y)) - qRed(picture.pixel(x, y)));
    return strongest;
}

} // namespace

TEST_P(Privacy, NothingUnderARedactionOrOutsideACropIsExported)
{
    const QString format = GetParam().name;
    const QString path = exportAs(format, folder.filePath("export." + format.toLower()));
    ASSERT_FALSE(workspace->error);
    const QList<QImage> pictures = picturesIn(path);
    // Exactly one frame was selected, so more pictures would mean that something else came along,
    // and none would leave nothing to measure.
    ASSERT_EQ(pictures.size(), 1);
    // This also catches a picture that couldn't be read: a null QImage is 0 wide, and
    // strongestGreen() would answer a passing 0 for it.
    EXPECT_EQ(pictures[0].width(), size.width());
    // Not 0, as lossy formats shift colours a little.
    EXPECT_LT(strongestGreen(pictures[0]), 12);

    if (format == "PDF") {
        const QString text = PDFProbe(path).pages.last().text();
        // In the PDF of a capture the public word must be found, which shows that the search for
        // the secrets has text to work on. In that of a document it must be absent.
        EXPECT_EQ(text.contains("Welcome"), !GetParam().ofDocument);
        EXPECT_FALSE(text.contains("Password") || text.contains("Salary")) << qPrintable(text);
    }
}

INSTANTIATE_TEST_SUITE_P(Every, Privacy,
                         testing::Values(Format{"PNG", false}, Format{"JPG", true}, Format{"WebP", false},
                                         Format{"GIF", false}, Format{"MP4", true}, Format{"PDF", false},
                                         Format{"PDF", true}, Format{"ZIP", true}));
