/*
 * Checks that a data folder loads without an error and is saved again byte for byte. The test
 * writes six JSON texts into a workspace's folder, reopens the workspace so that a new store reads
 * them, deletes them, and has the store save each one again. Because the deletion comes between
 * loading and saving, a file that is not rewritten cannot pass on its old content.
 */
#include <StateholdTestSupport/TestWorkspace.h>
#include <Testing/Testing.h>

using namespace lumagrid;
using C = WorkspaceCommand;

namespace {

/// A data folder as the program has written it, to the byte.
const QMap<QString, QByteArray> writtenBefore{
    {"sessions.json",
     R"([{"id":"0A1B2C3D-0000-4000-8000-000000000001","name":"Déjà \"vu\"","isDocument":true,)"
     R"("outcome":"Completed","createdAt":700000000.5,)"
     R"("frames":[{"id":"0A1B2C3D-0000-4000-8000-000000000002","filename":"a.png","title":"One",)"
     R"("note":"","source":"Screen","createdAt":700000001,)"
     R"("marks":[{"id":"0A1B2C3D-0000-4000-8000-000000000003","kind":"arrow","x":-0.1,"y":0.2,)"
     R"("width":0.3,"height":0.4,"text":"","reverseX":true}],"crop":{"x":0.25,"y":0,"width":0.5,)"
     R"("height":1},"framing":{"mode":"focus","level":4}}],"captureType":"Action Capture"},)"
     R"({"id":"0A1B2C3D-0000-4000-8000-000000000004","name":"Newer","createdAt":8e+08,"frames":[],)"
     R"("stopReason":"Could not write “a.png”: No space left on device."}])"},
    {"preferences.json",
     R"({"maxSessions":12,"exportPath":"/x","autoExport":true,"autoExportJPEG":true,"jpegQuality":60})"},
    {"capture-area.json", R"({"displayID":3,"x":10,"y":20.5,"width":300,"height":200})"},
    {"presets.json",
     R"([{"id":"0A1B2C3D-0000-4000-8000-000000000005","name":"Mine","interval":2,"count":9,)"
     R"("duration":60,"stopMode":"Duration","key":"Space","countdown":0,"keyCode":49}])"},
    {"website-run.json",
     R"({"urls":["https://example.org/","https://example.com/a"],"defaults":{"device":"Tablet",)"
     R"("fullPage":true,"wait":"Network idle","delay":250,"delayUnit":"milliseconds",)"
     R"("cookies":"Hide only","format":"WebP","quality":70,"blockAds":false,"blockTrackers":true},)"
     R"("overrides":{"https://example.com/a":{"device":"Mobile","fullPage":false,)"
     R"("wait":"DOM content loaded","delay":1.5,"delayUnit":"seconds","cookies":"Leave unchanged",)"
     R"("format":"PNG","quality":80,"blockAds":true,"blockTrackers":false}},)"
     R"("failures":{"https://example.org/":"Timed out"},"concurrency":2})"},
    {"action-capture.json",
     R"({"target":"captureArea","showCursor":false,"cursorStyle":"touchDot","cursorSize":"large",)"
     R"("markClickedArea":true,"markerShape":"rectangle","markerSize":"small",)"
     R"("markerBorderColor":"#112233FF","markerFillColor":"#44556680","clickMode":"onlyWithKey",)"
     R"("clickModifier":"shift","captureOutsideClicks":true,"includeToolbar":true,)"
     R"("shortcut":{"keyCode":18,"modifiers":1179648,"key":"1"},"showCursorInShortcutCaptures":true,)"
     R"("parseClickedElements":false,"parsedTitleTemplate":"Press [[element-name]]",)"
     R"("unparsedTitleTemplate":"Step"})"},
};

} // namespace

// Byte equality covers more than the values: key order, the form of numbers (700000000.5 beside
// 8e+08) and absent keys count too. The second session has no "outcome", for example, so writing
// one with a default value would fail here.
TEST(StoredFolder, WrittenBeforeLoadsAndIsWrittenBackToTheByte)
{
    TestWorkspace workspace;
    const auto path = [&](const QString& name) { return workspace.root() + '/' + name; };
    for (const QString& name : writtenBefore.keys())
        writeFile(path(name), writtenBefore[name]);
    // The constructor has already opened the folder while it was empty, so it takes a second
    // opening to read these files.
    workspace.reopen();
    EXPECT_EQ(workspace->error, std::nullopt);
    for (const QString& name : writtenBefore.keys())
        removeFile(path(name));

    SessionStore& store = workspace.store();
    // A run writes the area with the display that it captures.
    store.capture.displayID = store.capture.areaDisplayID;
    store.persistCaptureArea();
    store.save();
    // An empty id matches no stored preset, so the list has to come back whole.
    store.removePreset({});
    // These commands carry the snapshot that the reopening took from the new runtime, so what they
    // save is what was loaded.
    for (const C& save : {C(C::SavePreferences{}), C(C::SaveWebsiteRun{}), C(C::SaveClicktrailSettings{})})
        workspace.send(save);
    for (const QString& name : writtenBefore.keys())
        EXPECT_EQ(readFile(path(name)), writtenBefore[name]) << qPrintable(name);
}
