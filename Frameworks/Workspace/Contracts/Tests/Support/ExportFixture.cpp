/*
 * Supplies test images and runs one export job in a temporary folder, through whichever `write`
 * the fixture was given. `use` fills the job and must come before the runs, as frames and images
 * have to match in number. The checks compare the folder's contents before and after, and wait for
 * the workers where one that is still busy could change them later.
 */
#include "ExportFixture.h"

#include <Flow/Background.h>
#include <Testing/FileFaults.h>

#include <QRandomGenerator>
#include <QScopeGuard>
#include <QThread>

namespace lumagrid {

Image plainImage(QSize size, const QColor& color)
{
    QImage pixels(size, color.alpha() < 255 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    pixels.fill(color);
    return Image(pixels);
}

Image noiseImage(QSize size)
{
    // The fixed seed gives the same noise in each run of the program, though each further image
    // goes on from where the last one stopped.
    static QRandomGenerator random(1);
    QImage pixels(size, QImage::Format_RGB32);
    std::generate_n(reinterpret_cast<QRgb*>(pixels.bits()), size.width() * size.height(),
                    [] { return random.generate() | 0xff000000; });
    return Image(pixels);
}

testing::AssertionResult isNear(const QColor& actual, const QColor& expected, int tolerance)
{
    const int difference =
        std::max({std::abs(actual.red() - expected.red()), std::abs(actual.green() - expected.green()),
                  std::abs(actual.blue() - expected.blue())});
    return testing::AssertionResult(actual.isValid() && difference <= tolerance)
        << qPrintable(actual.name() + " against " + expected.name());
}

ExportFixture::ExportFixture(Write write, const QString& destinationName) : m_write(std::move(write))
{
    job.destination = folder.filePath(destinationName);
}

void ExportFixture::use(const QList<Image>& images)
{
    job.images = images;
    job.frames.resize(images.size());
}

void ExportFixture::run()
{
    // One count for each frame, rising from 1: a job of three frames must report 1, 2, 3.
    QList<qint64> counts, expected(job.frames.size());
    std::iota(expected.begin(), expected.end(), 1);
    await(m_write(job, [&](qint64 count) {
        // Progress must arrive on the main thread, whichever thread did the work.
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        counts.append(count);
    }));
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(filesIn(folder.path()), QStringList{QFileInfo(job.destination).fileName()});
}

QString ExportFixture::failure()
{
    // The message is empty when the job succeeds. Only a failed job is held to leaving the folder
    // as it was.
    const auto before = contents();
    const QString message = failureOf([&] { await(m_write(job, {})); });
    if (!message.isEmpty())
        EXPECT_EQ(contents(), before) << qPrintable(message);
    return message;
}

QMap<QString, QByteArray> ExportFixture::contents() const
{
    QMap<QString, QByteArray> found;
    // Entries that are not plain files are listed with empty contents, so one left behind still
    // shows in a comparison.
    for (const QString& name : filesIn(folder.path()))
        found[name] = QFileInfo(folder.filePath(name)).isFile() ? readFile(folder.filePath(name)) : QByteArray();
    return found;
}

void ExportFixture::expectInterruptionsLeaveNoTrace()
{
    const auto before = contents();
    // Cancels from within the progress call itself. The last round does so after the final frame
    // was reported, when even a job that has counted everything must not leave its file.
    for (qint64 last = 1; last <= job.frames.size(); ++last) {
        qint64 reported = 0;
        const auto cancelAtLast = [&](qint64 count) {
            if ((reported = count) == last)
                TaskHandle::current().cancel();
        };
        EXPECT_THROW(await(m_write(job, cancelAtLast)), CancellationError);
        EXPECT_EQ(reported, last);
        EXPECT_EQ(contents(), before);
        // A worker may outlive the cancelled task, so the folder is compared again once they have
        // all stopped.
        waitForWorkers();
        EXPECT_EQ(contents(), before);
    }
    for (const rlim_t room : {0, 100, 3000}) {
        // The lambda ends the `FullDisk` before the message is examined, so that only the job runs
        // under it.
        const QString message = [&] {
            const FullDisk disk(room);
            return failure();
        }();
        EXPECT_TRUE(message.startsWith("Could not write")) << room << qPrintable(message);
    }
    // Fails the first operation, then the second, and so on, until a run has fewer operations than
    // `nth`. With five operations, runs 1 to 5 fail and the sixth succeeds and ends the loop.
    for (int nth = 1;; ++nth) {
        const FailingFileOperation fault(nth);
        const QString message = failure();
        waitForWorkers();
        if (!fault.hasFailed()) {
            EXPECT_EQ(message, "");
            break;
        }
        ASSERT_TRUE(message.contains("Input/output error")) << nth << qPrintable(message);
    }
    // The last run of the loop succeeded, so the job must now have changed the folder.
    EXPECT_NE(contents(), before);
}

void ExportFixture::expectImagesAreRenderedOnDemand()
{
    const auto before = contents();
    const Image sample = plainImage({32, 32}, Qt::red);
    std::atomic<int> begun = 0;
    std::atomic<bool> released = false;
    const auto release = [&] {
        released = true;
        released.notify_all();
        waitForWorkers();
    };
    // An assertion that fails returns early, while a worker may still wait on the locals above.
    // The guard frees it and waits for the workers before those locals go.
    const auto releaseAtTheLatest = qScopeGuard(release);
    const Image stuck(sample.size(), [&] {
        // Only the first rendering blocks; later ones count themselves and go on.
        if (++begun == 1)
            released.wait(false);
        return sample.pixels();
    });

    use(QList<Image>(workerCount() * 4, stuck));
    Running<void> running(m_write(job, {}));
    ASSERT_TRUE(eventually([&] { return begun > 0; }));
    running.cancel();
    // The result must come while that first rendering is still held, as `release` is called only
    // afterwards.
    EXPECT_THROW(running.result(), CancellationError);
    EXPECT_EQ(contents(), before);
    release();
    // With 8 workers, at most 16 of the 32 images may have been begun.
    EXPECT_LE(begun, workerCount() * 2);

    use({sample, Image(sample.size(), []() -> QImage { throw Error("Too large to render."); }), sample});
    EXPECT_EQ(failure(), "Too large to render.");
}

} // namespace lumagrid
