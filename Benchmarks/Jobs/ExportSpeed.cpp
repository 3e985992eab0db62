/*
 * Times our exports of 30 frames against command-line tools working on the same files, and for
 * searchable PDF and GIF compares the quality too. A Race owns the folder in which both sides
 * leave their results. Our export is an argument of against(), so it has finished before the other
 * command starts. The quality checks read both results from that folder, and so have to follow
 * against().
 */
#include "Benchmark.h"
#include "Measuring.h"
#include "SampleScreen.h"

#include <Contracts/ExportFormat.h>
#include <Export/ExportClient.h>
#include <Loopout/LoopoutFeature.h>
#include <Moviemint/MoviemintFeature.h>
#include <Packout/PackoutFeature.h>
#include <Paperout/PaperoutFeature.h>
#include <Stillout/StilloutFeature.h>
#include <Storage/Files.h>

#include <QRegularExpression>

namespace lumagrid::bench {

namespace {

// As many as sampleSession() makes distinct by default, so that no frame is a repeat and each kind
// of screen has ten.
constexpr int frameCount = 30;

/// The same frame files, in "frames", for an export of ours and for a shell command.
class Race {
public:
    explicit Race(bool isDocument = false) : m_session(sampleSession(m_folder.filePath("frames"), frameCount))
    {
        m_session.isDocument = isDocument;
    }

    /// From the frame files to the finished `destination`, without captions, which the baselines cannot draw.
    template <class Client> double ours(ExportFormat format, const QString& destination) const
    {
        const WorkspaceSnapshot workspace{.root = m_folder.filePath("frames"),
                                          .sessions = {m_session},
                                          .selectedSession = m_session.id,
                                          .exportSelection = m_session.frameIDs()};
        // Preparing counts as well as writing; building the workspace above does not.
        return millisecondsOf([&] {
            const auto prepared = await(dependency<ExportClient>().prepare({}, format, workspace, {.captions = false},
                                                                           m_folder.filePath(destination)));
            await(dependency<Client>().write(prepared.value(), {}));
        });
    }

    // Runs the command once. With a `ratio` of 0.05, a command that takes 40 s leaves ours 2 s.
    void against(const QString& name, const QString& command, double time, double ratio) const
    {
        report({.name = QString("Exporting %1 frames").arg(frameCount),
                .value = time,
                .baseline = {{name, millisecondsOfShell(command, m_folder.path())}},
                .target = ratioAtMost(ratio)});
    }

    QString outputOfShell(const QString& command) const
    {
        // With `-e` the shell stops at the first command that fails, instead of answering with the
        // status of the last.
        return outputOf("/bin/sh", {"-ec", command}, m_folder.path());
    }

private:
    // Must stay above the session, whose initialiser already writes into the folder.
    TemporaryFolder m_folder;
    CaptureSession m_session;
};

/// The share of the words on the sample screens, or on the dark ones, that are in the text of their page.
double wordsFound(const Race& race, const QString& pdf, bool darkOnly)
{
    // pdftotext ends each page with a form feed, so the parts line up with the frame numbers. A
    // page that is not there reads as empty below, and its words count as not found.
    const QStringList pages = race.outputOfShell("pdftotext " + pdf + " -").split('\f');
    double drawn = 0, found = 0;
    for (int number = 0; number < frameCount; ++number) {
        // Drawn anew from its number, which gives the same words as the frame file had.
        const SampleScreen screen(number);
        if (darkOnly && screen.kind != SampleScreen::Kind::dark)
            continue;
        QStringList text = pages.value(number).split(QRegularExpression("\\W+"));
        // Each match is taken out of the page's text, so a word drawn three times but recognised
        // twice counts as two.
        for (const QString& word : screen.words)
            found += text.removeOne(word);
        drawn += double(screen.words.size());
    }
    return 100 * found / drawn;
}

// Has ffmpeg compare the GIF with the frames it was made from, both converted to the same pixel
// format, and reads the average from the log. The log goes to standard error, hence the
// redirection. Without a figure in it the answer is 0.
double peakSignalToNoise(const Race& race, const QString& gif)
{
    const QString log = race.outputOfShell(
        "ffmpeg -i " + gif
        + " -framerate 10 -i frames/%05d.png -lavfi '[0]format=gbrp[a];[1]format=gbrp[b];[a][b]psnr' -f null - 2>&1");
    return QRegularExpression("average:([\\d.]+)").match(log).captured(1).toDouble();
}

const Benchmark guide("export-guide", [] {
    const Race race(true);
    // The baseline needs two steps, JPEG files and then the PDF, and its time covers both.
    race.against("mogrify, img2pdf",
                 "mkdir jpg; mogrify -path jpg -format jpg -quality 95 frames/*.png; img2pdf jpg/*.jpg -o theirs.pdf",
                 race.ours<PaperoutClient>(ExportFormat::pdf, "ours.pdf"), 0.05);
});

const Benchmark searchable("export-searchable", [] {
    const Race race;
    race.against("ocrmypdf",
                 "img2pdf frames/*.png -o plain.pdf; ocrmypdf -j8 --output-type pdf -O0 plain.pdf theirs.pdf",
                 race.ours<PaperoutClient>(ExportFormat::pdf, "ours.pdf"), 0.46);
    // The second round counts only the dark screens, ten of the thirty, whose poor recognition the
    // overall share could hide.
    for (const bool darkOnly : {false, true})
        report({.name = darkOnly ? "Words found on dark screens" : "Words found",
                .value = wordsFound(race, "ours.pdf", darkOnly),
                .unit = "%",
                .baseline = {{"ocrmypdf", wordsFound(race, "theirs.pdf", darkOnly)}},
                .target = atLeast(95)});
});

const Benchmark video("export-mp4", [] {
    const Race race;
    race.against("ffmpeg",
                 "ffmpeg -framerate 15 -i frames/%05d.png -vf scale=1920:1080 -c:v libx264 -preset veryfast -b:v 8M "
                 "-pix_fmt yuv420p -movflags +faststart theirs.mp4",
                 race.ours<MoviemintClient>(ExportFormat::mp4, "ours.mp4"), 0.39);
});

const Benchmark animation("export-gif", [] {
    const Race race;
    race.against("ffmpeg",
                 "ffmpeg -framerate 10 -i frames/%05d.png -lavfi "
                 "'split[a][b];[a]palettegen=stats_mode=single[p];[b][p]paletteuse=new=1:dither=none' theirs.gif",
                 race.ours<LoopoutClient>(ExportFormat::gif, "ours.gif"), 0.12);
    // Kept because it is both the baseline and the base of the target: if ffmpeg reaches 38 dB,
    // ours needs at least 37.
    const double theirs = peakSignalToNoise(race, "theirs.gif");
    report({.name = "PSNR",
            .value = peakSignalToNoise(race, "ours.gif"),
            .unit = "dB",
            .baseline = {{"ffmpeg", theirs}},
            .target = atLeast(theirs - 1)});
});

const Benchmark archive("export-zip", [] {
    const Race race;
    race.against("zip", "zip -r theirs.zip frames", race.ours<PackoutClient>(ExportFormat::zip, "ours.zip"), 0.15);
});

const Benchmark images("export-png", [] {
    const Race race;
    // Without `-path`, mogrify would overwrite the frame files themselves, and the folder it names
    // has to exist beforehand.
    race.against("mogrify", "mkdir theirs; mogrify -path theirs -format png frames/*.png",
                 race.ours<StilloutClient>(ExportFormat::png, "ours"), 0.04);
});

} // namespace
} // namespace lumagrid::bench
