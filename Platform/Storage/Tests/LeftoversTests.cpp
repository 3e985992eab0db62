/*
 * Kills child processes in the midst of an export and checks what the next start removes and what
 * it must leave alone. A child shares the folders on disk but not its memory, so the parent learns
 * of its files only from the record. Calling `keepRecordIn` again in the parent plays the part of
 * the next start. The last test writes a record by hand, to show that being listed is not enough
 * to be removed.
 */
#include <Storage/Files.h>
#include <Storage/Leftovers.h>
#include <Testing/Testing.h>

#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lumagrid;

namespace {

/// A file system that cannot make a file without a name, and a record of leftovers in a data folder of its own.
struct Leftover : testing::Test {
    Leftover()
    {
        // A file without a name vanishes with its process, so a kill would leave nothing to clean
        // up. The switch holds for the process, hence the destructor turns it back.
        setNamelessFilesAllowed(false);
        Leftovers::keepRecordIn(record);
    }
    // Runs before the folders are removed, so the record is no longer kept in `data` when that
    // goes.
    ~Leftover() override
    {
        setNamelessFilesAllowed(true);
        Leftovers::keepRecordIn({});
    }

    /// Runs `work`, which kills itself, in a process of its own.
    static void killedIn(const std::function<void()>& work)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            work();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that got through `work` exits normally and fails here, since then nothing was
        // interrupted.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }

    const TemporaryFolder data, exports;
    // Declared after `data`, as members are initialised in that order and this one needs the
    // folder's path.
    const QString record = data.filePath("unfinished-exports");
};

// In capitals, as temporary names have it; the lower-case form serves below as a name that is not
// the program's.
const QString identifier = "0F6A3C2E-8B1D-4E5F-9A7C-2D3E4F5A6B7C";

} // namespace

TEST_F(Leftover, WhatAKillLeftOfAFileWithANameIsRemovedAtTheNextStart)
{
    writeFile(exports.filePath("Guide.pdf"), "old");
    // SIGKILL runs no destructor, so neither file is committed or dropped and both stay under
    // their temporary names.
    killedIn([&] {
        ReplacementFile file(exports.filePath("Guide.pdf"), ReplacementFile::Leftover::listed);
        file.write("%PDF-");
        ReplacementFile unlisted(exports.filePath("Unlisted.zip"));
        unlisted.write("PK");
        ::kill(::getpid(), SIGKILL);
    });
    const QStringList left = filesIn(exports.path());
    // The old "Guide.pdf" and two temporary files, of which the one for the PDF keeps that suffix.
    ASSERT_EQ(left.size(), 3) << qPrintable(left.join(" "));
    EXPECT_EQ(left.filter(".pdf").size(), 2);
    for (const QString& name : left.filter(".lumagrid-"))
        EXPECT_TRUE(Leftovers::isTemporaryName(name)) << qPrintable(name);
    struct stat status{};
    ASSERT_EQ(::stat(QFile::encodeName(record), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600);

    // The file that was not listed is one of the data folder's own, which that folder's start removes.
    Leftovers::keepRecordIn(record);
    EXPECT_EQ(filesIn(exports.path()), (QStringList{left.filter(".zip").value(0), "Guide.pdf"}));
    EXPECT_EQ(readFile(exports.filePath("Guide.pdf")), "old");
    // The record itself goes once nothing is listed in it.
    EXPECT_EQ(filesIn(data.path()), QStringList());
}

TEST_F(Leftover, AKillAtAnyStepLeavesTheOldFileOrTheNewOneAndNothingElse)
{
    for (const bool nameless : {true, false}) {
        for (const bool replacing : {false, true}) {
            SCOPED_TRACE(qPrintable(QString("nameless %1, replacing %2").arg(nameless).arg(replacing)));
            removeFile(exports.filePath("Guide.pdf"));
            if (replacing)
                writeFile(exports.filePath("Guide.pdf"), "old");
            // Kills a fresh child at step 1, 2 and so on, until one has fewer steps than `step`
            // and exits by itself.
            for (int step = 1;; ++step) {
                const pid_t child = ::fork();
                if (child == 0) {
                    // Set in the child alone; the parent keeps the fixture's setting.
                    setNamelessFilesAllowed(nameless);
                    // Counts down the child's own copy of `step`, so the parent's is untouched.
                    // With 3, the hook lets two steps pass and kills at the third call.
                    setFileOperationHook([&step] { return --step == 0 ? ::kill(::getpid(), SIGKILL) : 0; });
                    ReplacementFile file(exports.filePath("Guide.pdf"), ReplacementFile::Leftover::listed);
                    file.write("new");
                    file.commit();
                    ::_exit(0);
                }
                int status = 0;
                ::waitpid(child, &status, 0);
                Leftovers::keepRecordIn(record);
                const QStringList left = filesIn(exports.path());
                EXPECT_TRUE(left.isEmpty() || left == QStringList{"Guide.pdf"}) << step << qPrintable(left.join(' '));
                // When a file is replaced, the old or the new one must be there at all times. With
                // none before, its absence is fine, but a file that exists must be whole.
                if (replacing || !left.isEmpty())
                    EXPECT_TRUE(readFile(exports.filePath("Guide.pdf")) == (replacing ? "old" : "new")
                                || readFile(exports.filePath("Guide.pdf")) == "new")
                        << step;
                // Hidden names are let pass here; the record has a plain one, so it must be gone
                // after the restart.
                EXPECT_EQ(filesIn(data.path()).filter(QRegularExpression("^[^.]")), QStringList()) << step;
                if (WIFEXITED(status))
                    break;
            }
        }
    }
}

TEST_F(Leftover, AWholeOrDroppedFileLeavesNothingListed)
{
    {
        ReplacementFile whole(exports.filePath("Guide.pdf"), ReplacementFile::Leftover::listed);
        ReplacementFile dropped(exports.filePath("Movie.mp4"), ReplacementFile::Leftover::listed);
        // The record holds a line for each path, so both files are listed before a byte is written
        // to them.
        EXPECT_EQ(readFile(record).count('\n'), 2);
        whole.write("%PDF-");
        whole.commit();
        // `commit` strikes out its own file only. The dropped one stays listed until its
        // destructor runs at the end of the block, so the checks for empty folders come after it.
        EXPECT_EQ(readFile(record).count('\n'), 1);
    }
    EXPECT_EQ(filesIn(exports.path()), QStringList{"Guide.pdf"});
    EXPECT_EQ(filesIn(data.path()), QStringList());
}

TEST_F(Leftover, ARecordRemovesNothingButTheProgramsOwnTemporaryFiles)
{
    const QString ours = exports.filePath(".lumagrid-" + identifier + ".mp4");
    const QString folder = exports.filePath(".lumagrid-" + identifier);
    const QString kept = exports.filePath("Kept");
    createFolder(folder);
    createFolder(kept);
    // Near misses stand beside the real names: no prefix, a lower-case identifier, a space in the
    // suffix, and a well-named file inside a folder that is not temporary.
    for (const QString& path :
         {ours, folder + "/0001.png", folder + "/.lumagrid-" + identifier + ".png", folder + "/notes.txt",
          exports.filePath(identifier + ".pdf"), exports.filePath(".lumagrid-" + identifier.toLower() + ".pdf"),
          exports.filePath(".lumagrid-" + identifier + ".p df"), kept + "/0001.png",
          kept + "/.lumagrid-" + identifier + ".gif"})
        writeFile(path, "bytes");
    // The link has a temporary name but leads to a file to be kept; neither of the two may go.
    QFile::link(kept + "/0001.png", kept + "/.lumagrid-" + identifier + ".png");
    // Only the first two entries may have an effect. The GIF in "Kept" has a proper name but is
    // listed by a relative path and by one through "..", and so must stay.
    const QStringList hostile{
        ours,
        folder,
        exports.filePath(identifier + ".pdf"),
        exports.filePath(".lumagrid-" + identifier.toLower() + ".pdf"),
        exports.filePath(".lumagrid-" + identifier + ".p df"),
        kept,
        kept + "/0001.png",
        ".lumagrid-" + identifier + ".gif",
        kept + "/../Kept/.lumagrid-" + identifier + ".gif",
        kept + "/.lumagrid-" + identifier + ".png",
        "/",
    };
    // The length is given because the bytes include a null, at which the literal would otherwise
    // end.
    writeFile(record, hostile.join('\n').toUtf8() + QByteArray("\n\xff\xfe\0/\n", 6));
    Leftovers::keepRecordIn(record);
    EXPECT_EQ(filesIn(exports.path()),
              (QStringList{".lumagrid-" + identifier, ".lumagrid-" + identifier + ".p df",
                           ".lumagrid-" + identifier.toLower() + ".pdf", identifier + ".pdf", "Kept"}));
    // The numbered part and the file of a temporary name went; the foreign "notes.txt" stays and
    // keeps the folder in place.
    EXPECT_EQ(filesIn(folder), QStringList{"notes.txt"});
    EXPECT_EQ(filesIn(kept),
              (QStringList{".lumagrid-" + identifier + ".gif", ".lumagrid-" + identifier + ".png", "0001.png"}));
    EXPECT_EQ(readFile(kept + "/0001.png"), "bytes");
    EXPECT_FALSE(QFileInfo::exists(record));

    // One far larger than any the program writes is not read, and goes.
    writeFile(ours, "bytes");
    // The path listed is one that would be removed, so only the size of the record can be what
    // spares it.
    writeFile(record, (ours + '\n').toUtf8() + QByteArray(1 << 20, '\n'));
    Leftovers::keepRecordIn(record);
    EXPECT_TRUE(QFileInfo::exists(ours));
    EXPECT_FALSE(QFileInfo::exists(record));
}
