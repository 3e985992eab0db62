/*
 * Exports ZIP archives through the Packout client or by direct calls to Packouter, and checks them
 * with the `unzip` program. The fixture gives the job one scratch folder to read from and points
 * TMPDIR at another. A test fills the job, runs it and compares the unpacked folder with its
 * sources; as it ends, the fixture requires the TMPDIR folder to be empty.
 */
#include <ContractsTestSupport/ExportFixture.h>
#include <Flow/Background.h>
#include <Imaging/Png.h>
#include <Packout/PackoutFeature.h>
#include <Packout/Packouter.h>
#include <Storage/Json.h>

using namespace lumagrid;

namespace {

struct Archive : ExportFixture {
    Archive() : ExportFixture(PackoutClient::liveValue().write, "Run.zip")
    {
        job.root = data.path();
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        // Child processes inherit this UTF-8 locale, so that names such as "Größe 设置" come out of
        // `unzip` as they went in.
        qputenv("LC_ALL", "C.UTF-8");
    }
    ~Archive() override
    {
        // A worker could still hold scratch files, so the check waits. TMPDIR then moves to the
        // parent folder, because `temporary` is deleted right after this body.
        waitForWorkers();
        EXPECT_EQ(filesIn(temporary.path()), QStringList());
        qputenv("TMPDIR", QFile::encodeName(QFileInfo(temporary.path()).path()));
    }

    /// Unpacks the archive, and answers the one folder that it holds.
    QString unpacked() const
    {
        // Without this, the folder from an earlier call would be counted with the new one. `-t`
        // tests the checksums before the extraction.
        QDir(extracted.path()).removeRecursively();
        outputOf("unzip", {"-t", job.destination});
        outputOf("unzip", {job.destination, "-d", extracted.path()});
        const QStringList top = filesIn(extracted.path());
        EXPECT_EQ(top.size(), 1);
        return extracted.filePath(top.value(0));
    }

    void addFrameFile(const QString& name)
    {
        // The bytes are PNG whatever the extension says, so "a.jpg" only comes out right if it is
        // copied and not converted.
        writeFile(data.filePath(name), encodePNG(noiseImage({48, 48}).pixels()));
        job.frames.append({.filename = name});
    }

    TemporaryFolder data, extracted, temporary;
};

} // namespace

TEST_F(Archive, ACaptureSessionGivesItsOriginalFilesInAFreshFolder)
{
    // A job without frames still gives a folder, empty and named by a UUID.
    run();
    const QString first = unpacked();
    EXPECT_FALSE(QUuid(QFileInfo(first).fileName()).isNull());
    EXPECT_EQ(filesIn(first), QStringList());

    addFrameFile("b.png");
    addFrameFile("a.jpg");
    // The order b, a, b shows that files are numbered by frame and not sorted by name, and that a
    // file used twice is stored twice.
    job.frames.append(job.frames[0]);
    run();
    const QString second = unpacked();
    EXPECT_NE(second, first);
    ASSERT_EQ(filesIn(second), (QStringList{"0001.png", "0002.jpg", "0003.png"}));
    EXPECT_EQ(readFile(second + "/0002.jpg"), readFile(data.filePath("a.jpg")));
    EXPECT_EQ(readFile(second + "/0003.png"), readFile(data.filePath("b.png")));
}

TEST_F(Archive, ADocumentGivesItsRenderedPagesAndTheirTexts)
{
    job.session = {.name = "Guide", .isDocument = true, .createdAt = {}, .frames = QList<CaptureFrame>(5)};
    use({plainImage({8, 8}, Qt::red), plainImage({8, 8}, Qt::blue)});
    job.frames.fill({.title = "Größe 设置", .note = "Note", .source = "Screen", .createdAt = {}});
    // Copied before the edits below, so the marks, crop, framing and action point must be absent
    // from document.json. The two frames of the job also replace the five of the session.
    CaptureSession expected = job.session;
    expected.frames = job.frames;
    expected.frames[0].filename = "01 Größe 设置.png";
    expected.frames[1].filename = "02 Größe 设置.png";
    CaptureFrame& edited = job.frames[1];
    edited.marks.emplace_back();
    edited.crop.emplace(FrameCrop{});
    edited.framing.emplace(PageFraming{});
    edited.actionPoint.emplace(FramePoint{});
    run();

    const QString top = unpacked();
    ASSERT_EQ(filesIn(top), (QStringList{"01 Größe 设置.png", "02 Größe 设置.png", "document.json"}));
    EXPECT_EQ(json::decode<CaptureSession>(readFile(top + "/document.json")), expected);
    EXPECT_EQ(QImage(top + "/02 Größe 设置.png").pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(Archive, ReadsNothingButFilesOfTheDataFolder)
{
    addFrameFile("a.png");
    createFolder(data.filePath("inner"));
    job.root = data.filePath("inner");
    // "a.png" does exist one level above the root, so the last two names fail for where they point
    // and not for a missing file.
    for (const QString& name : {QString("gone.png"), QString("../a.png"), data.filePath("a.png")}) {
        job.frames[0].filename = name;
        EXPECT_EQ(failure(), "A source image is missing: " + name);
    }
}

TEST_F(Archive, AnyFolderIsArchivedUnderItsOwnName)
{
    createFolder(data.filePath("Top/inner/empty"));
    writeFile(data.filePath("Top/inner/.hidden"), "text");
    // The slash at the end must not leave the archive's folder without a name.
    Packouter::archive(data.filePath("Top/"), job.destination);
    const QString top = unpacked();
    EXPECT_EQ(top, extracted.filePath("Top"));
    EXPECT_EQ(filesIn(top + "/inner"), (QStringList{".hidden", "empty"}));
    EXPECT_EQ(failureOf([&] { await(Packouter::write(data.filePath("None"), job.destination)); }),
              "ZIP export failed.");
}

TEST_F(Archive, InterruptionsOfACaptureSessionLeaveTheOldFile)
{
    writeFile(job.destination, "old");
    for (const char* name : {"a.png", "b.png", "c.png"})
        addFrameFile(name);
    expectInterruptionsLeaveNoTrace();
}

TEST_F(Archive, InterruptionsOfADocumentLeaveTheOldFile)
{
    writeFile(job.destination, "old");
    // Sends the same interruptions through rendered pages instead of copied files.
    job.session.isDocument = true;
    expectImagesAreRenderedOnDemand();
    use(QList<Image>(2, noiseImage({48, 48})));
    expectInterruptionsLeaveNoTrace();
}
