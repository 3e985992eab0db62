/*
 * Exercises the export of images to a folder from end to end, on real files in a temporary folder.
 * `ImageFolder` puts the live client into the shared export fixture, so that `run()` and
 * `failure()` go the way an export does, while some tests call `Stillouter` directly to choose
 * names or a progress callback. That callback is the lever for timing: it runs between two images,
 * where the tests look at the disk, plant files, cancel or kill the process.
 */
#include <ContractsTestSupport/ExportFixture.h>
#include <Stillout/StilloutFeature.h>
#include <Stillout/Stillouter.h>
#include <Storage/Leftovers.h>

#include <QImageReader>
#include <QProcess>

#include <csignal>
#include <unistd.h>

using namespace lumagrid;

namespace {

struct ImageFolder : ExportFixture {
    ImageFolder() : ExportFixture(StilloutClient::liveValue().write, "Run") {}
};

} // namespace

TEST(PageFilenames, AreNumberedCleanedAndCut)
{
    const QString family = "👨‍👩‍👧";
    // Forbidden characters become dashes before the edges are trimmed, so "../../etc" turns into
    // "..-..-etc" and then loses only its leading dots. A title with nothing left gives the bare
    // number. The last two cases meet different limits: 81 accented letters are cut to 80
    // graphemes, but 13 families of 18 UTF-8 bytes already make a name of 241 bytes, and a 14th
    // would make 259, more than the 255 that common file systems take.
    const std::pair<QString, QString> cases[]{
        {" Step: 1/2. ", "01 Step- 1-2.png"},
        {"\na\\*?\"<>|\r\tb", "01 -a---------b.png"},
        {" . \u00a0..", "01.png"},
        {"../../etc", "01 -..-etc.png"},
        {QString("a") + QChar(0) + "b", "01 a-b.png"},
        {QString("e\u0301").repeated(81), "01 " + QString("e\u0301").repeated(80) + ".png"},
        {family.repeated(80), "01 " + family.repeated(13) + ".png"},
    };
    for (const auto& [title, name] : cases)
        EXPECT_EQ(Stillouter::pageFilenames({title}, "png"), QStringList{name});
    // The count of titles sets the width for all numbers: 99 need two digits, and 100 need three
    // from the first file on.
    EXPECT_EQ(Stillouter::pageFilenames(QStringList(99, "A"), "jpg").last(), "99 A.jpg");
    EXPECT_EQ(Stillouter::pageFilenames(QStringList(100, "A"), "jpg").first(), "001 A.jpg");
}

TEST_F(ImageFolder, HoldsOneNumberedFileOfTheFormatForEachImage)
{
    use({plainImage({30, 20}, Qt::red), plainImage({10, 40}, Qt::blue)});
    // The session is no document, so this title must not reach the file names.
    job.frames[0].title = "Not for a capture session";
    using enum ExportFormat;
    for (auto [format, ext, type] : {std::tuple{png, "png", "png"}, {jpg, "jpg", "jpeg"}, {webP, "webp", "webp"}}) {
        // The round before left its files here, and an export takes only a new or empty folder.
        QDir(job.destination).removeRecursively();
        job.format = format;
        run();
        ASSERT_EQ(filesIn(job.destination), (QStringList{QString("0001.") + ext, QString("0002.") + ext}));
        const QString second = job.destination + "/0002." + ext;
        EXPECT_EQ(QImageReader::imageFormat(second), type);
        // The last pixel of the 10 by 40 image shows that the second image was written, and whole.
        // The tolerance is for formats that lose detail.
        EXPECT_TRUE(isNear(QImage(second).pixelColor(9, 39), Qt::blue, 4));
    }
}

TEST_F(ImageFolder, ADocumentsFilesAreNamedAfterItsPages)
{
    use(QList<Image>(3, plainImage({8, 8}, Qt::red)));
    job.session.isDocument = true;
    job.frames[0].title = "Größe";
    // These are 101 graphemes, of which 80 are kept: 40 times the pair, and no family.
    job.frames[2].title = QString("设置").repeated(50) + "👨‍👩‍👧";
    // The folder exists but is empty, which an export accepts as it does a new one.
    createFolder(job.destination);
    run();
    EXPECT_EQ(filesIn(job.destination),
              (QStringList{"01 Größe.png", "02.png", "03 " + QString("设置").repeated(40) + ".png"}));

    // Neither folder of this path exists yet. One title for three images is filled up with empty
    // ones, which give numbers alone.
    const QString fewerNames = folder.filePath("deep/er");
    await(Stillouter::write(job.images, fewerNames, Netprefs::Format::png, 85, QStringList{"A"}));
    EXPECT_EQ(filesIn(fewerNames), (QStringList{"01 A.png", "02.png", "03.png"}));
}

TEST_F(ImageFolder, NeverTouchesWhatIsNotItsOwn)
{
    use(QList<Image>(2, plainImage({8, 8}, Qt::red)));
    writeFile(job.destination, "a file");
    // A plain file stands where the folder should go, so creating the folder is what fails, before
    // any image is encoded.
    EXPECT_TRUE(failure().startsWith("Could not create"));
    removeFile(job.destination);

    // Until the export is whole its folder is not there, and somebody else may make it meanwhile.
    const auto intrude = [&](const QString& name, bool cancel) {
        // Gives a progress callback that plays the other program. It runs after each image, so it
        // writes its file only if there is none yet. It captures by value because it outlives the
        // call that made it.
        return [=, this](qint64) {
            createFolder(job.destination);
            if (!QFile::exists(job.destination + '/' + name))
                writeFile(job.destination + '/' + name, "kept");
            if (cancel)
                TaskHandle::current().cancel();
        };
    };
    // The cancellation takes effect after the first image. The staging folder is beside the
    // destination and goes, while the intruder's folder stays and makes the next export refuse it.
    EXPECT_THROW(await(StilloutClient::liveValue().write(job, intrude(".mine", true))), CancellationError);
    EXPECT_EQ(failure(), "Choose a new or empty image export folder.");
    EXPECT_EQ(filesIn(job.destination), QStringList{".mine"});

    // A new folder appears when the export is whole; an empty one holds its files, hidden, until then.
    const QString fresh = folder.filePath("Fresh"), inside = folder.filePath("Inside");
    createFolder(inside);
    for (const QString& destination : {fresh, inside}) {
        await(Stillouter::write(job.images, destination, Netprefs::Format::png, 85, QStringList{"A", "B"}, [&](qint64) {
            const QStringList files = filesIn(destination);
            EXPECT_TRUE(destination == fresh ? !QFile::exists(fresh)
                                             : files.size() == 1 && Leftovers::isTemporaryName(files[0]));
        }));
        EXPECT_EQ(filesIn(destination), (QStringList{"01 A.png", "02 B.png"}));
    }

    // What appears meanwhile under the export's names stays, and so does the export's folder.
    for (const QString& destination : {folder.filePath("New"), folder.filePath("Empty")}) {
        if (destination.endsWith("Empty"))
            createFolder(destination);
        job.destination = destination;
        const QString message = failureOf([&] {
            await(Stillouter::write(job.images, destination, Netprefs::Format::png, 85, QStringList{"A", "B"},
                                    intrude("02 B.png", false)));
        });
        EXPECT_FALSE(message.isEmpty());
        EXPECT_EQ(filesIn(destination), QStringList{"02 B.png"}) << qPrintable(message);
        EXPECT_EQ(readFile(destination + "/02 B.png"), "kept");
    }
    // No staging folder is left beside the destinations either. "Run" is there because of the
    // intruder's first file.
    EXPECT_EQ(filesIn(folder.path()), (QStringList{"Empty", "Fresh", "Inside", "New", "Run"}));
}

// `write` keeps the exception, removes the staging folder in a step that cannot be cancelled, and
// only then rethrows.
TEST_F(ImageFolder, InterruptionsLeaveNoFolder)
{
    expectImagesAreRenderedOnDemand();
    use(QList<Image>(3, noiseImage({64, 64})));
    expectInterruptionsLeaveNoTrace();
}

TEST_F(ImageFolder, WritingOnTheSpotKeepsWhatCameBeforeAFailure)
{
    const Image image = plainImage({8, 8}, Qt::red);
    Stillouter::writeImages({image}, folder.path(), false);
    // The null image has an empty size and stops the loop at the second place, so "0001.jpg" is
    // written and the third image is never reached.
    EXPECT_EQ(failureOf([&] { Stillouter::writeImages({image, Image(), image}, folder.path(), true); }),
              "Image encoding failed.");
    EXPECT_EQ(filesIn(folder.path()), (QStringList{"0001.jpg", "0001.png"}));
}

// Other processes of the same test are killed during an export.
TEST_F(ImageFolder, WhatAKillLeavesTheNextStartRemoves)
{
    constexpr const char* victimVariable = "LUMAGRID_VICTIM_DESTINATION";
    use(QList<Image>(3, plainImage({8, 8}, Qt::red)));
    // This branch runs in the child process, which the variable tells apart from the parent. Its
    // record lies beside the destination, where the parent looks for it.
    if (qEnvironmentVariableIsSet(victimVariable)) {
        job.destination = qEnvironmentVariable(victimVariable);
        Leftovers::keepRecordIn(QFileInfo(job.destination).absolutePath() + "/record");
        await(StilloutClient::liveValue().write(job, [](qint64 count) {
            // Two of three images are written by now. SIGKILL cannot be caught, so no clean-up of
            // the export's own runs.
            if (count == 2)
                ::kill(::getpid(), SIGKILL);
        }));
    }
    const QString record = folder.filePath("record");
    const QString fresh = folder.filePath("Fresh"), empty = folder.filePath("Empty");
    createFolder(empty);
    for (const QString& destination : {fresh, empty}) {
        QProcess victim;
        victim.setProgram(QCoreApplication::applicationFilePath());
        victim.setArguments({"--gtest_filter=ImageFolder.WhatAKillLeavesTheNextStartRemoves"});
        victim.setProcessEnvironment([&] {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(victimVariable, destination);
            return environment;
        }());
        victim.start();
        victim.waitForFinished(-1);
        // A child that ended by itself, even with a failed test, would not count as killed and
        // would prove nothing.
        ASSERT_TRUE(victim.exitStatus() == QProcess::CrashExit) << victim.readAllStandardError().constData();
        // Hidden and listed, with nothing under the export's own names.
        const QStringList left = filesIn(destination == fresh ? folder.path() : empty).filter(".lumagrid-");
        ASSERT_EQ(left.size(), 1);
        EXPECT_TRUE(Leftovers::isTemporaryName(left[0]));
        EXPECT_FALSE(QFile::exists(fresh));
        EXPECT_TRUE(QString(readFile(record)).contains(left[0]));

        // Opening the record stands for the next start: it removes what is listed, and the record
        // is gone from the folder afterwards too.
        Leftovers::keepRecordIn(record);
        EXPECT_EQ(filesIn(folder.path()), QStringList{"Empty"});
        EXPECT_EQ(filesIn(empty), QStringList());
    }
}
