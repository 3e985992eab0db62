/*
 * Pins the stored JSON form of the workspace's records by decoding literals and encoding them
 * again. `expectWrittenAs` compares the result with its input, or with a second literal where
 * decoding fills in defaults, and `expectRefused` wants a `DecodingError` for each input. Both put
 * a valid ID in place of `$ID` first. A changed key, spelling or default shows up here before it
 * makes existing files unreadable.
 */
#include <Pixelkern/CapturePreset.h>
#include <Pixelkern/CaptureSession.h>
#include <Pixelkern/ClicktrailSettings.h>
#include <Pixelkern/PaperoutOptions.h>
#include <Pixelkern/SavedWebsiteRun.h>
#include <Pixelkern/WorkspacePreferences.h>
#include <Storage/Json.h>
#include <Testing/Testing.h>

#include <QJsonDocument>

using namespace lumagrid;

namespace {

// The replacement brings its own quotes, so a literal writes `"id":$ID` without them. Each `$ID`
// becomes the same ID.
QByteArray withIDs(QByteArray text)
{
    return text.replace("$ID", R"("0123ABCD-89AB-4CDE-8F01-23456789ABCD")");
}

/// Compared through another parser, as the order of keys means nothing.
template <class Record> void expectWrittenAs(const char* stored, const char* written = nullptr)
{
    const auto tidy = [](const QByteArray& bytes) { return QJsonDocument::fromJson(bytes).toJson(); };
    const QByteArray wanted = tidy(withIDs(written ? written : stored));
    // Text that does not parse becomes an empty array. Without this check, a typing error in an
    // expectation would equal an encoding that is just as broken.
    ASSERT_FALSE(wanted.isEmpty());
    EXPECT_EQ(tidy(json::encode(json::decode<Record>(withIDs(stored)))), wanted);
}

// The literal is printed on failure, as several inputs share one expectation.
template <class Record> void expectRefused(std::initializer_list<const char*> inputs)
{
    for (const char* input : inputs)
        EXPECT_THROW(json::decode<Record>(withIDs(input)), json::DecodingError) << input;
}

} // namespace

TEST(StoredForm, OfSessions)
{
    // The fewest keys that these tests load. As nothing is added on writing, absent optional
    // values stay absent instead of turning into null.
    expectWrittenAs<CaptureSession>(R"({"id":$ID,"name":"","createdAt":0,"frames":[]})");
    // The first mark leaves out its optional keys and the second has them, so both forms must
    // survive within one list. The crop's `x` of -1 comes back unchanged: decoding does not clamp
    // it.
    expectWrittenAs<CaptureSession>(
        R"({"id":$ID,"name":"n","isDocument":false,"outcome":"Partial","origin":"clicktrail",
        "originalCaptureID":$ID,"createdAt":1.25,"updatedAt":2,"captureType":"t","sourceLabel":"s","failedURLCount":3,
        "documentID":$ID,"frames":[{"id":$ID,"filename":"f.png","title":"t","note":"n","source":"s","createdAt":4,
        "crop":{"x":-1,"y":0.5,"width":2,"height":0.25},"framing":{"mode":"focus","level":5},"actionPoint":{"x":1,"y":2},
        "marks":[{"id":$ID,"kind":"stepNumber","x":1,"y":2,"width":3,"height":4,"text":""},
                 {"id":$ID,"kind":"clickMarker","x":1,"y":2,"width":3,"height":4,"text":"t","color":"Red","opacity":0.5,
                  "strokeWidth":5,"fontSize":6,"blurStrength":7,"reverseX":true,"reverseY":false,"markerShape":"none",
                  "fillColor":"#E76F5CFF","cursorStyle":"touchDot","cursorHeight":0.1}]}]})");
    // Unlike a session's optional values, the defaults of a framing are written out.
    expectWrittenAs<PageFraming>("{}", R"({"mode":"custom","level":3})");
    // The ID is required, and an outcome is matched by its exact text: "Partial" loads above,
    // "completed" does not.
    expectRefused<CaptureSession>({R"({"name":"","createdAt":0,"frames":[]})",
                                   R"({"id":$ID,"name":"","createdAt":0,"frames":[],"outcome":"completed"})"});
    // Level 5 loads above, while 0 and 6 are out of range. A number in quotes is not converted,
    // and the case of a mode's letters counts.
    expectRefused<PageFraming>({R"({"level":0})", R"({"level":6})", R"({"level":"3"})", R"({"mode":"Focus"})"});
    // Stored dates count seconds from the start of 2001 in UTC, so one day later is 24 * 3600 =
    // 86400.
    EXPECT_EQ(Date::from(QDateTime::fromString("2001-01-02T00:00:00Z", Qt::ISODate)).seconds, 86400);
}

TEST(StoredForm, OfPresetsAndPreferences)
{
    expectWrittenAs<CapturePreset>(
        R"({"id":$ID,"name":"n","interval":0.5,"count":2,"duration":3,"stopMode":"s","key":"k",
        "countdown":4,"keyCode":124,"keyModifiers":0,"intervalUnit":"a","durationUnit":"b","endTime":5})");
    expectWrittenAs<WorkspacePreferences>(
        R"({"maxSessions":7,"exportPath":"/x","autoExport":true,"autoExportJPEG":false,"jpegQuality":9})");
    // The five keys after `countdown` may be missing, and stay so when the preset is written.
    expectWrittenAs<CapturePreset>(
        R"({"id":$ID,"name":"n","interval":0.5,"count":2,"duration":3,"stopMode":"s","key":"k","countdown":4})");
    // `countdown` itself is required, and an interval in quotes is refused.
    expectRefused<CapturePreset>(
        {R"({"id":$ID,"name":"n","interval":0.5,"count":2,"duration":3,"stopMode":"s","key":"k"})",
         R"({"id":$ID,"name":"n","interval":"1","count":2,"duration":3,"stopMode":"s","key":"k","countdown":4})"});
    // A mark needs its `text` even when that is empty, as in the sessions above.
    expectRefused<Mark>({R"({"id":$ID,"kind":"Arrow","x":0,"y":0,"width":0,"height":0,"text":""})",
                         R"({"id":$ID,"kind":"arrow","x":0,"y":0,"width":0,"height":0})"});
    expectRefused<WorkspacePreferences>(
        {R"({"maxSessions":7,"exportPath":"/x","autoExport":true,"autoExportJPEG":false})"});
    // One key is enough here, and the rest is written with its defaults. The preferences above are
    // refused for a single missing key.
    expectWrittenAs<PaperoutOptions>(
        R"({"paper":"Image size"})",
        R"({"paper":"Image size","landscape":true,"cover":true,"pageNumbers":true,"stepNumbers":true,"margin":36,
            "descriptions":"Before image","imageSize":"Fit without enlarging","imageQuality":"High quality"})");
}

TEST(StoredForm, OfClickSettingsForgivesOnlyChoicesAndTheShortcut)
{
    // An unknown `clickMode` and a `target` of the wrong type fall back to their defaults, while
    // the valid `markerSize` is kept. The shortcut lacks its `key` and is replaced as a whole: its
    // key code becomes 19, not 1.
    expectWrittenAs<ClicktrailSettings>(
        R"({"clickMode":"sometimes","target":[1,{}],"shortcut":{"keyCode":1,"modifiers":2},"markerSize":"large"})",
        R"({"target":"activeWindow","showCursor":true,"cursorStyle":"macPointer","cursorSize":"medium",
            "markClickedArea":true,"markerShape":"circle","markerSize":"large","markerBorderColor":"#B24F3EFF",
            "markerFillColor":"#E76F5CFF","clickMode":"everyClick","clickModifier":"option","captureOutsideClicks":false,
            "includeToolbar":false,"shortcut":{"keyCode":19,"modifiers":1179648,"key":"2"},
            "showCursorInShortcutCaptures":false,"parseClickedElements":true,
            "parsedTitleTemplate":"Click \"[[element-name]]\"","unparsedTitleTemplate":"Click here"})");
    // Flags and colours get no such leniency, so a wrong type there fails the whole record.
    expectRefused<ClicktrailSettings>({R"({"showCursor":"yes"})", R"({"markerFillColor":1})", "[]"});
}

TEST(StoredForm, OfAWebsiteRun)
{
    // Defaults that are given in part are completed: `delay` and `wait` keep their values and the
    // other keys are added. The `%20` in the address must come back still encoded.
    expectWrittenAs<SavedWebsiteRun>(
        R"({"urls":["https://example.com/a%20b?c"],"failures":{"u":"m"},"concurrency":50,"defaults":{"delay":75,"wait":"Network idle"}})",
        R"({"urls":["https://example.com/a%20b?c"],"failures":{"u":"m"},"concurrency":50,"overrides":{},
            "defaults":{"device":"Desktop","fullPage":false,"wait":"Network idle","delay":75,"delayUnit":"seconds",
                        "cookies":"Reject banners","format":"JPEG","quality":80,"blockAds":true,"blockTrackers":true}})");
    expectRefused<SavedWebsiteRun>({R"({"overrides":{"u":{"format":"webp"}}})", R"({"urls":[""]})"});
    // The options store their titles, not the names of their cases.
    EXPECT_EQ(
        json::decode<Netprefs>(R"({"format":"WebP","device":"Mobile","wait":"DOM content loaded"})"),
        (Netprefs{.device = Netprefs::Device::mobile, .wait = Netprefs::Wait::dom, .format = Netprefs::Format::webp}));
    expectRefused<Netprefs>(
        {R"({"device":"desktop"})", R"({"cookies":"reject"})", R"({"quality":"80"})", R"({"delayUnit":"Seconds"})"});
}
