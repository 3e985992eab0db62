/*
 * Checks what is derived from stored captures: type, label, status, order in the list, size on
 * disk and the wording of the results summary. The functions under test take plain sessions and
 * snapshots, so the cases are tables of values with the expected text beside them. Only the size
 * test needs real files, which it writes to a temporary folder.
 */
#include <Rewindlog/HistorySession.h>
#include <Rewindlog/ResultsSummary.h>
#include <Storage/Files.h>
#include <Testing/Testing.h>

using namespace lumagrid;

// Each expectation joins type, label and status with bars. A number after the name is dropped, so
// "Website Capture 3" is a "Website Capture", but the match is case-sensitive and "website
// capture" falls back to "Auto Capture". A website capture is labelled by the host of its page,
// passing over the display frame before it, and by "Website" if it has no page. Failed addresses
// make a capture partial if it has frames and failed if it has none.
TEST(HistorySession, ReadsTypeLabelAndStatusFromWhatIsStored)
{
    const CaptureFrame bare, page{.source = "https://example.org/a"}, display{.source = "Display 1"};
    const std::pair<CaptureSession, const char*> cases[] = {
        {{.name = "Website Capture 3", .frames = {display, page}}, "Website Capture|example.org|Completed"},
        {{.name = "Website Capture", .frames = {display}, .failedURLCount = 1}, "Website Capture|Website|Partial"},
        {{.name = "website capture", .frames = {display}, .sourceLabel = "", .failedURLCount = 0},
         "Auto Capture|Display 1|Completed"},
        {{.name = "Action Capture 1", .failedURLCount = 2}, "Action Capture|Action Capture|Failed"},
        {{.frames = {display}, .captureType = "Auto Capture"}, "Auto Capture|Display 1|Partial"},
        {{.captureType = "Website Capture"}, "Website Capture|Website|Failed"},
        {{.name = "Action Capture",
          .outcome = CaptureOutcome::cancelled,
          .frames = {bare},
          .captureType = "",
          .sourceLabel = "Mail"},
         "|Mail|Cancelled"}};
    for (const auto& [session, expected] : cases) {
        using namespace HistorySession;
        EXPECT_EQ(captureType(session) + '|' + sourceLabel(session) + '|' + rawValue(status(session, {})), expected);
        // With the same session as the active one of a running workspace, the status is active
        // whatever outcome is stored.
        EXPECT_EQ(status(session, {.sessions = {session}, .run = {.running = true}, .activeSession = session.id}),
                  Status::active);
    }
}

// Being active takes both a running run and a matching `activeSession`; with either missing, the
// stored outcome decides.
TEST(HistorySession, TheActiveSessionIsTheOneTheRunFillsWhereverItStands)
{
    using namespace HistorySession;
    const CaptureSession newest{.outcome = CaptureOutcome::complete}, retried{.outcome = CaptureOutcome::partial};
    struct Case {
        bool running;
        std::optional<QUuid> active;
        Status newestStatus, retriedStatus;
    };
    for (auto [running, active, newestStatus, retriedStatus] :
         {Case{true, retried.id, Status::completed, Status::active},
          {true, newest.id, Status::active, Status::partial},
          {false, retried.id, Status::completed, Status::partial},
          {true, std::nullopt, Status::completed, Status::partial}}) {
        // The retried session stands second, so a rule that took the first session for the active
        // one would fail in the first case.
        const WorkspaceSnapshot workspace{
            .sessions = {newest, retried}, .run = {.running = running}, .activeSession = active};
        EXPECT_EQ(status(newest, workspace), newestStatus);
        EXPECT_EQ(status(retried, workspace), retriedStatus);
        // Only the session being filled is locked, so changing a document is allowed exactly when
        // the status is not active.
        EXPECT_EQ(canChangeDocument(retried.id, workspace), retriedStatus != Status::active);
    }
}

// B was created at 5, A and Z at 1, so a blank query gives "BAZ", with the tie in stored order.
// The document named "Action Capture" is the newest and still left out, while B is a document too
// but stays listed by its capture type.
TEST(HistorySession, ListsMatchingCapturesNewestFirst)
{
    const WorkspaceSnapshot workspace{
        .sessions = {{.name = "A", .createdAt = {1}, .sourceLabel = "Übersicht"},
                     {.name = "B", .isDocument = true, .createdAt = {5}, .captureType = CaptureSession::clicktrail},
                     {.name = "Action Capture", .isDocument = true, .createdAt = {9}},
                     {.name = "Z", .isDocument = false, .createdAt = {1}}}};
    // Queries are trimmed and ignore case, also beyond ASCII, as " über " finds "Übersicht".
    // "ACTION" finds B through its type, since its name does not contain the word.
    for (const auto [query, expected] :
         {std::pair{" \n", "BAZ"}, {" über ", "A"}, {"ACTION", "B"}, {"z", "Z"}, {"none", ""}}) {
        QString names;
        for (const CaptureSession& session : HistorySession::sessions(workspace, query))
            names += session.name;
        EXPECT_EQ(names, expected) << query;
    }
}

TEST(HistorySession, CountsSharedFilesEachTimeAndMissingOnesNot)
{
    const TemporaryFolder root;
    writeFile(root.filePath("a.png"), "12345");
    const CaptureFrame present{.filename = "a.png"};
    // The five bytes of `a.png` count twice because two frames name it, which makes 10. The
    // missing file and the folder ".." add nothing.
    EXPECT_EQ(HistorySession::totalBytes({.frames = {present, {.filename = "gone.png"}, {.filename = ".."}, present}},
                                         root.path()),
              10);
}

// Progress exists only where a total is known. With 12 frames for a count of 10 the total rises to
// 12 and progress stays at 1, and 1 of 2 addresses gives 0.5. The noun follows the total where
// there is one, hence "0 of 1 screenshot".
TEST(ResultsSummary, KnowsTheTotalOnlyOfRunsThatHaveOne)
{
    struct Case {
        WorkspaceSnapshot workspace;
        int frames;
        const char* text;
        std::optional<double> progress;
        std::optional<CaptureOutcome> outcome = {};
        std::optional<QString> stopReason = {};
    };
    const QHash<QString, WebsiteURLState> addresses{{"a", {}}, {"b", {}}};
    for (auto [workspace, frames, text, progress, outcome, stopReason] :
         {Case{{}, 0, "|0 screenshots", {}},
          {{}, 1, "Capture complete|1 screenshot", {}},
          {{}, 2, "Capture incomplete|2 screenshots", {}, CaptureOutcome::partial},
          {{}, 2, "Capture cancelled|2 screenshots", {}, CaptureOutcome::cancelled},
          {{}, 2, "Capture incomplete|2 screenshots", {}, CaptureOutcome::partial, "The disk is full."},
          {{.tickshutter = {.count = 1}, .run = {.running = true}}, 0, "Capturing|0 of 1 screenshot", 0},
          {{.tickshutter = {.count = 10}, .run = {.running = true}}, 12, "Capturing|12 of 12 screenshots", 1},
          {{.tickshutter = {.stopMode = "screenshots"}, .run = {.running = true}}, 2, "Capturing|2 screenshots", {}},
          {{.run = {.running = true, .isActionRun = true}}, 2, "Capturing|2 screenshots", {}},
          {{.run = {.running = true, .websiteStates = addresses, .websiteRunning = true}},
           1,
           "Capturing|1 of 2 screenshots",
           0.5}}) {
        // Only the number of frames matters here, so they are default ones.
        workspace.sessions = {{.outcome = outcome, .frames = QList<CaptureFrame>(frames)}};
        workspace.selectedSession = workspace.sessions[0].id;
        // Stop reasons are kept by session identifier, so this has to wait until the session
        // exists. The reason does not alter the title or the detail.
        if (stopReason)
            workspace.run.stopReasons.insert(workspace.sessions[0].id, *stopReason);
        const ResultsSummary summary(workspace);
        // A missing title leaves nothing before the bar, as for a session without frames and
        // without a run.
        EXPECT_EQ(summary.title().value_or("") + '|' + summary.detail(), text);
        EXPECT_EQ(summary.progress(), progress) << text;
    }
}
