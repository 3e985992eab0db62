/*
 * Checks the text that `deletionNote` gives for sessions about to be deleted. Each row of the
 * table builds three sessions out of letters, picks the ones to delete by their place, and
 * compares the whole note.
 */
#include <Contracts/DeletionNote.h>
#include <Testing/Testing.h>

using namespace lumagrid;

TEST(DeletionNote, CountsTheScreenshotsThatGoAndThoseThatOtherSessionsKeep)
{
    // Each letter is a frame, named by its image file; the first two sessions are the ones deleted.
    struct Case {
        // Places counted from one, so that "12" deletes the first and the second session.
        const char* deleted;
        const char* first;
        const char* second;
        const char* kept;
        QString note;
    };
    // An image file counts once however many frames name it: "AA" is one screenshot, and "AB" with
    // "BC" makes 3, not 4. A file that a kept session also names moves from the deleted count to
    // the staying one.
    for (const auto& [deleted, first, second, kept, note] : {
             Case{"1", "ABC", "", "", "Its 3 screenshots are deleted."},
             {"1", "AA", "", "", "Its screenshot is deleted."},
             {"1", "ABC", "", "BC",
              "Its screenshot is deleted. 2 screenshots stay, as other sessions or documents use them."},
             {"1", "AB", "", "XA",
              "Its screenshot is deleted. One screenshot stays, as another session or document uses it."},
             {"1", "AB", "", "AB", "2 screenshots stay, as other sessions or documents use them."},
             {"12", "AB", "BC", "", "Their 3 screenshots are deleted."},
             {"12", "A", "", "", "Their screenshot is deleted."},
             {"12", "", "", "", ""},
         }) {
        // The same letter gives the same filename in whichever session it stands, which is how a
        // row makes sessions share a screenshot.
        const auto frames = [](const char* files) {
            QList<CaptureFrame> made;
            for (const char file : std::string_view(files))
                made.append({.filename = QString(file) + ".png"});
            return made;
        };
        const QList<CaptureSession> sessions{
            {.frames = frames(first)}, {.frames = frames(second)}, {.frames = frames(kept)}};
        QList<QUuid> ids;
        for (const char which : std::string_view(deleted))
            ids.append(sessions[which - '1'].id);
        EXPECT_EQ(deletionNote(sessions, ids), note) << deleted << first << second << kept;
    }
}
