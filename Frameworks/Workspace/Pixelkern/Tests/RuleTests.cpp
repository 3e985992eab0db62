/*
 * Pins down the rules of the capture types by example: which clicks, files and addresses are
 * accepted, how crops and markers are computed, and what the summaries and errors say. Most tests
 * run a small table of cases through one call, so a new edge case is usually one more row. They
 * share no state, since each builds its own values.
 */
#include <Pixelkern/CapturePreset.h>
#include <Pixelkern/CaptureSession.h>
#include <Pixelkern/ClicktrailSettings.h>
#include <Pixelkern/PaperoutOptions.h>
#include <Pixelkern/SavedWebsiteRun.h>
#include <Storage/Json.h>
#include <Testing/Testing.h>

using namespace lumagrid;

// Lets a FrameCrop and a Mark be compared in one step. QRectF compares its numbers approximately,
// which the fractions below need.
template <class Bounds> static QRectF rectOf(const Bounds& bounds)
{
    return {bounds.x, bounds.y, bounds.width, bounds.height};
}

TEST(CaptureSession, MovingAFrameExchangesItOrDoesNothing)
{
    struct Case {
        int index;
        qint64 offset;
        const char* order;
    };
    // Offset 2 from the first place swaps A and C and leaves B, where shifting would give "BCA".
    // Adding INT64_MAX to index 2 would overflow, so that move has to be refused without forming
    // the sum.
    for (const auto [index, offset, order] :
         {Case{0, 2, "CBA"}, {0, -1, "ABC"}, {2, 1, "ABC"}, {2, INT64_MAX, "ABC"}}) {
        CaptureSession session{.frames = {{.title = "A"}, {.title = "B"}, {.title = "C"}}};
        session.moveFrame(session.frames[index].id, offset);
        EXPECT_EQ(session.frames[0].title + session.frames[1].title + session.frames[2].title, order);
    }
}

TEST(CaptureSession, ClickWorkIsToldByOriginElseByName)
{
    const QString name = CaptureSession::clicktrailName(Date::from(QDateTime({2025, 3, 7}, {14, 5, 9})));
    EXPECT_EQ(name, "Action Capture 2025-03-07 14.05.09");
    // The name alone is not enough: it counts for a document without an origin. Once an origin is
    // set it decides, so "other" overrules a fitting name and "clicktrail" needs none.
    EXPECT_FALSE((CaptureSession{.name = name}.isClicktrailWork()));
    EXPECT_TRUE((CaptureSession{.name = name, .isDocument = true}.isClicktrailWork()));
    EXPECT_FALSE((CaptureSession{.name = name, .isDocument = true, .origin = "other"}.isClicktrailWork()));
    EXPECT_TRUE((CaptureSession{.isDocument = true, .origin = "clicktrail"}.isClicktrailWork()));
}

TEST(CaptureFrame, ItsImageIsAnImageInTheDataFolderAndNothingElse)
{
    // A refused name gives an empty path. The list covers separators, the application's own data
    // files, a bare ".png" and a hidden file that does end in an image suffix.
    for (const char* name :
         {"../x.png", "/etc/passwd", "a/b.png", "..", "", "sessions.json", "preferences.json", "sessions.unread-1.json",
          "0F6A3C2E-8B1D-4E5F-9A7C-2D3E4F5A6B7C.json", "screen-sharing", ".png", "notes.txt", "image.png.json",
          "unfinished-exports", ".lumagrid-0F6A3C2E-8B1D-4E5F-9A7C-2D3E4F5A6B7C.png"})
        EXPECT_EQ(CaptureFrame{.filename = name}.pathIn("/data"), "") << name;
    // The suffix is accepted in either case, and the name is kept as written.
    for (const char* name : {"0F6A3C2E-8B1D-4E5F-9A7C-2D3E4F5A6B7C.png", "Imported.JPG", "a.jpeg", "b.webp"})
        EXPECT_EQ(CaptureFrame{.filename = name}.pathIn("/data"), QString("/data/") + name);
}

TEST(PageFraming, CropsStayInsideTheImage)
{
    const CaptureFrame frame{.marks = {{}, {.kind = Mark::Kind::clickMarker, .x = 0.9, .width = 0.1, .height = 0.04}}};
    // The default mark is passed over, and the click marker's centre is 0.95, 0.02. Half of 0.85
    // is 0.425, so x would be 0.525 and is pushed back to 1 - 0.85 = 0.15, while the negative y
    // becomes 0.
    EXPECT_EQ(rectOf(PageFraming::focusCrop(*frame.focusPoint(), FramingLevel::wide)), QRectF(0.15, 0, 0.85, 0.85));
    EXPECT_EQ(rectOf(PageFraming::focusCrop({0.5, 0.5}, FramingLevel::balanced)), QRectF(0.225, 0.225, 0.55, 0.55));
    // The width rises to the minimum of 0.1 and the height falls to 1, which leaves y no room but
    // 0.
    EXPECT_EQ(rectOf(PageFraming::clamped({0.9, 0.9, 0.05, 2}, 0.1)), QRectF(0.9, 0, 0.1, 1));
}

TEST(ClicktrailSettings, DecideWhichClicksCountAndWhatTheyAreCalled)
{
    using enum ClicktrailSettings::ClickMode;
    struct Case {
        ClicktrailSettings::ClickMode mode;
        bool plain, withKey;
    };
    for (const auto [mode, plain, withKey] : {Case{everyClick, true, true},
                                              {onlyWithKey, false, true},
                                              {skipWithKey, true, false},
                                              {never, false, false}}) {
        // clickModifier is option by default, so shift alone is a click without the key. The extra
        // bit 1 in the next check must not hide option.
        EXPECT_EQ(ClicktrailSettings{.clickMode = mode}.acceptsClick(ModifierFlag::shift), plain);
        EXPECT_EQ(ClicktrailSettings{.clickMode = mode}.acceptsClick(ModifierFlag::option | 1), withKey);
    }
    ClicktrailSettings settings{.captureOutsideClicks = true};
    EXPECT_TRUE(settings.acceptsClick({0, 0}, {0, 0, 10, 10}));
    // The target is still activeWindow, which overrides captureOutsideClicks; after the switch to
    // captureArea the same point is accepted.
    EXPECT_FALSE(settings.acceptsClick({10, 5}, {0, 0, 10, 10}));
    settings.target = ClicktrailSettings::Target::captureArea;
    EXPECT_TRUE(settings.acceptsClick({10, 5}, {0, 0, 10, 10}));

    EXPECT_EQ(settings.title(" Save\n"), "Click \"Save\"");
    EXPECT_EQ(settings.title("  "), "Click here");
    EXPECT_TRUE(settings.shortcut.matches(19, 0x120100));
    // 0x1A0000 is shift, option and command: an additional modifier breaks the match, although the
    // stray 0x100 above does not.
    EXPECT_FALSE(settings.shortcut.matches(19, 0x1A0000));
    EXPECT_FALSE(ClicktrailShortcut(0, ModifierFlag::shift, "a").isValid());
    EXPECT_EQ(ClicktrailShortcut(0, 0x1F0100, "a").display(), "⌃⌥⇧⌘A");
}

TEST(ClicktrailSettings, CentreTheMarkerOnTheClick)
{
    ClicktrailSettings settings{.markerShape = ClicktrailSettings::MarkerShape::rectangle,
                                .markerSize = ClicktrailSettings::AnnotationSize::large};
    const Mark mark = settings.clickMark({100, 50}, {1000, 500}, 2, false).value();
    // The marker measures 108 by 72 points, so 108 / 1000 = 0.108 and 72 / 500 = 0.144. Its left
    // edge is 0.1 - 0.054 = 0.046 and its top 0.1 - 0.072 = 0.028.
    EXPECT_EQ(rectOf(mark), QRectF(0.046, 0.028, 0.108, 0.144));
    EXPECT_EQ(mark.strokeWidth, 6);
    // The medium cursor is 32 points high, and 32 / 500 = 0.064.
    EXPECT_EQ(mark.cursorHeight, 0.064);
    // A region without height allows no fractions, so there is no mark.
    EXPECT_FALSE(settings.clickMark({}, {1000, 0}, 2, false));

    settings.markClickedArea = false;
    EXPECT_EQ(settings.clickMark({}, {1000, 500}, 2, false)->markerShape, "none");
    // A manual step does not show the cursor by default, so with the marked area off nothing is
    // left to draw.
    EXPECT_FALSE(settings.clickMark({}, {1000, 500}, 2, true));
}

TEST(Validation, ReportsTheFirstProblem)
{
    // Both values are wrong, and the delay is the one reported.
    EXPECT_EQ(failureOf([] { Netprefs{.delay = std::nan(""), .quality = 0}.validate(); }),
              "Delay must be between 0 and 60 seconds.");
    EXPECT_EQ(failureOf([] { Netprefs{.delay = 60, .quality = 101}.validate(); }),
              "Quality must be between 1 and 100.");

    Netprefs options{.delayUnit = Netprefs::DelayUnit::milliseconds};
    // 2500 ms is 2.5 seconds and 90000 ms is cut to 60. Infinity becomes 0, not the maximum.
    for (const auto [typed, stored] : {std::pair{2500.0, 2.5}, {90'000, 60}, {qInf(), 0}, {-1, 0}}) {
        options.setDisplayedDelay(typed);
        EXPECT_EQ(options.delay, stored);
    }
}

TEST(CapturePreset, TheStoredEReaderPresetOfItsFormerNameTakesTheNewOne)
{
    const CapturePreset reader = CapturePreset::builtIns().first();
    EXPECT_EQ(reader.name, "E-reader");
    CapturePreset former = reader, own = reader, other = CapturePreset::builtIns()[1];
    // Both carry the old name, but own also differs in its count, which marks it as the user's.
    former.name = own.name = "Kindle";
    own.count = 30;
    struct Case {
        QList<CapturePreset> stored;
        QStringList names;
    };
    // Only an unchanged preset is renamed. In the last case it keeps its old name because
    // "e-READER" already takes the new one, whatever the case of its letters.
    for (const auto& [stored, names] : {Case{{former, other}, {"E-reader", "Quick Demo"}},
                                        {{own}, {"Kindle"}},
                                        {{former,
                                          [&] {
                                              auto mine = own;
                                              mine.name = "e-READER";
                                              return mine;
                                          }()},
                                         {"Kindle", "e-READER"}}}) {
        QList<CapturePreset> presets = json::decode<QList<CapturePreset>>(json::encode(stored));
        CapturePreset::renameFormerBuiltIns(presets);
        QStringList read;
        for (const CapturePreset& preset : presets)
            read.append(preset.name);
        EXPECT_EQ(read, names);
        // The rename must not change the identity by which a preset is known.
        EXPECT_EQ(presets.first().id, stored.first().id);
    }
}

TEST(CapturePreset, BuiltInsAreMadeAnewAndOnlyTheExactStopModesCountTime)
{
    QList<CapturePreset> first = CapturePreset::builtIns(), second = CapturePreset::builtIns();
    for (qsizetype index = 0; index < first.size(); ++index) {
        EXPECT_NE(first[index].id, second[index].id);
        // With the fresh ids made equal, the comparison below covers all the other members.
        second[index].id = first[index].id;
    }
    EXPECT_EQ(first, second);
    for (const auto [stopMode, timed] :
         {std::pair{"Duration", true}, {"End time", true}, {"duration", false}, {"Screenshots", false}, {"", false}})
        EXPECT_EQ(CapturePreset{.stopMode = stopMode}.isTimeBased(), timed) << stopMode;
}

TEST(CaptureClock, CountsOnlyTimeThatRanForward)
{
    CaptureClock clock;
    // The negative, the paused and the NaN step must add nothing, which leaves 1.5. A NaN that got
    // into the sum would stay there.
    for (const auto [seconds, paused] : {std::pair{-5.0, false}, {2, true}, {qQNaN(), false}, {1.5, false}})
        clock.advance(seconds, paused);
    EXPECT_EQ(clock.activeSeconds, 1.5);
}

TEST(PaperoutOptions, SumsUpStepsPaperAndOrientation)
{
    for (const auto& [options, steps, text] :
         {std::tuple{PaperoutOptions::capture(), 1, "1 step · Image size · Portrait"},
          {PaperoutOptions(), 0, "0 steps · A4 · Landscape"},
          {PaperoutOptions{.paper = PaperoutOptions::Paper::letter}, -1, "-1 steps · Letter · Landscape"}})
        EXPECT_EQ(options.summary(steps), text);
}

TEST(WebsiteBatch, KeepsEachWebAddressOnceAndRefusesAnythingElse)
{
    EXPECT_EQ(QUrl::toStringList(
                  WebsiteBatch::parse(" example.com \r\n\n  \u2028HTTP://localhost:80/a\u0085https://example.com")),
              QStringList({"https://example.com", "http://localhost:80/a"}));
    // A colon followed by digits is a port, so neither host is mistaken for a scheme.
    EXPECT_EQ(QUrl::toStringList(WebsiteBatch::parse("localhost:8080\nexample.com:443/a?b")),
              QStringList({"https://localhost:8080", "https://example.com:443/a?b"}));
    for (const QString line : {"ftp://example.com", "file:///etc/passwd", "a b.com", "https://", "javascript:alert(1)",
                               "https:/example.com", "https:example.com", "https//example.com", "HTTP:\\example.com",
                               "https://https://example.com", "mailto:me@example.com"})
        EXPECT_EQ(failureOf([&] { WebsiteBatch::parse("example.com\n " + line); }), "Invalid website URL: " + line);
}
