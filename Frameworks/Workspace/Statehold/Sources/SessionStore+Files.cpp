/*
 * Reads the stored records into the store at launch, repairs what a cut-off run left behind, and
 * writes the records back. load collects a message for each reported failure and goes on, so one
 * unreadable file does not keep the others from loading. The history gets the most care: its limit
 * is held back when the user may not have chosen it, and stray images are cleared only after the
 * history itself has loaded. Writing goes through persist and its siblings, which wrap the
 * throwing write in attempt.
 */
#include "SessionStore.h"

#include "FrameFile.h"

#include <Flow/Background.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace lumagrid {

namespace {

/// The custom area of the last interval run on one, in points from the top left of its display.
struct SavedCaptureArea {
    quint32 displayID = 0;
    double x = 0, y = 0, width = 0, height = 0;

    bool isPossible() const
    {
        constexpr double largestDisplaySide = 32767;
        // The position may be negative, but no side may be zero or less. A record of 0 by 0 is
        // refused, and so is a width of 40000.
        return width > 0 && height > 0 && std::max({std::abs(x), std::abs(y), width, height}) <= largestDisplaySide;
    }
};

} // namespace

template <>
inline constexpr auto json::fields<SavedCaptureArea> =
    json::strict(field("displayID", &SavedCaptureArea::displayID), field("x", &SavedCaptureArea::x),
                 field("y", &SavedCaptureArea::y), field("width", &SavedCaptureArea::width),
                 field("height", &SavedCaptureArea::height));

/// What is lost for the time being when that file does not load.
static QString whatStartsAfresh(const QString& name)
{
    static const QHash<QString, QString> consequences{
        {DataFolder::sessions, "The capture history starts empty."},
        {DataFolder::preferences, "The preferences are at their defaults."},
        {DataFolder::websiteRun, "The website list is at its defaults."},
        {DataFolder::actionSettings, "The Action Capture settings are at their defaults."},
        {DataFolder::presets, "The presets are the built-in ones."},
    };
    // A name without an entry gives an empty string, so the message then ends after the part about
    // the file.
    return consequences.value(name);
}

// The order matters: the sessions come first, as the limit check counts them, and the recovery
// comes last, once the limit and the history are known.
QStringList SessionStore::load()
{
    using enum DataFolder::IfUnreadable;
    QStringList problems;
    // On failure the field keeps the value it had. An absent record also leaves it alone but
    // counts as loaded, so false means that loading threw.
    const auto loadInto = [&]<class T>(Published<T>& field, const char* name, auto ifUnreadable,
                                       const std::function<void(QByteArray&)>& mend = {}) {
        try {
            if (auto record = m_folder.load<T>(name, ifUnreadable, mend))
                field = std::move(*record);
            return true;
        } catch (const std::exception& failure) {
            problems << QString("Could not load “%1”: %2").arg(name, failure.what()) + keptAside(name) + ' '
                    + whatStartsAfresh(name);
            return false;
        }
    };
    m_folder.open();
    const bool historyLoaded = loadInto(sessions, DataFolder::sessions, fail);
    selectFrontSession();
    // The published stop reasons are not a record of their own; they are rebuilt from the
    // sessions.
    for (const CaptureSession& session : *sessions)
        if (session.stopReason)
            stopReasons.edit().insert(session.id, *session.stopReason);
    std::optional<QString> badLimit;
    bool preferencesFound = false;
    const bool preferencesLoaded = loadInto(preferences, DataFolder::preferences, skip, [&](QByteArray& bytes) {
        // The mending step is handed the file's bytes, so its call also shows that there was a
        // file.
        preferencesFound = true;
        badLimit = mendHistoryLimit(bytes);
    });
    loadInto(websiteRun, DataFolder::websiteRun, skip);
    loadInto(actionSettings, DataFolder::actionSettings, skip);
    loadCaptureArea();
    loadInto(presets, DataFolder::presets, fail);
    CapturePreset::renameFormerBuiltIns(presets.edit());

    if (badLimit)
        problems << *badLimit;
    // Documents do not count. With 80 captures and a limit of 50, a missing preferences file holds
    // the limit, while a file that loads with a valid 50 does not.
    const qint64 captures = std::ranges::count_if(*sessions, [](auto& session) { return session.isDocument != true; });
    // A limit that the user did not choose for this history deletes nothing of it.
    // One that was chosen may have fewer than the history, as a run spares its own session, and the next new session
    // takes the history back to it.
    m_historyLimitHeld = badLimit || !preferencesLoaded || (!preferencesFound && captures > preferences->maxSessions);
    // A bad limit has its own message above, which already says that nothing is deleted.
    if (m_historyLimitHeld && !badLimit && captures > preferences->maxSessions)
        problems << QString("The history holds %1 captures, more than its limit of %2: none is deleted for the limit "
                            "until you choose one in Settings.")
                        .arg(captures)
                        .arg(preferences->maxSessions);
    // After a failed load the list is empty, and every screenshot in the folder would look like a
    // stray and be discarded.
    if (historyLoaded)
        recoverFromAnEndThatWasNotClean();
    return problems;
}

// Gives a sentence with a leading space, to follow the failure text. If setting the file aside
// throws, the text says so instead of failing the load.
QString SessionStore::keptAside(const QString& name) const
{
    try {
        return QString(" It is kept as “%1”.").arg(m_folder.keepAside(name));
    } catch (const std::exception&) {
        return " It is kept as it is, and set aside before it is written again.";
    }
}

// Works on the raw bytes before they are decoded, so a bad limit costs the user that one value and
// not the other preferences. Returns the message for the user, or nothing if the bytes were left
// alone.
std::optional<QString> SessionStore::mendHistoryLimit(QByteArray& bytes)
{
    QJsonDocument document = QJsonDocument::fromJson(bytes);
    QJsonObject record = document.object();
    const QJsonValue limit = record.value("maxSessions");
    constexpr qint64 largestLimit = 500;
    // 1 and 500 pass; 0, 501, 2.5 and the text “50” are replaced. A missing limit, or bytes that
    // are no JSON object, are left for the decoder to deal with.
    if (!document.isObject() || limit.isUndefined()
        || (limit.isDouble() && limit.toDouble() == double(limit.toInteger()) && limit.toInteger() >= 1
            && limit.toInteger() <= largestLimit))
        return std::nullopt;
    const qint64 fallback = WorkspacePreferences().maxSessions;
    record.insert("maxSessions", fallback);
    bytes = QJsonDocument(record).toJson(QJsonDocument::Compact);
    return QString("The history limit in “%1” is not one from 1 to %2, so it is %3, and no capture is deleted for it "
                   "until you choose a limit in Settings.")
        .arg(DataFolder::preferences)
        .arg(largestLimit)
        .arg(fallback);
}

// Settles the runs without an outcome first, then discards image files that no session lists.
// Needs a loaded history, and the preferences must not matter to it.
void SessionStore::recoverFromAnEndThatWasNotClean()
{
    // A run writes its outcome as it stops; one that has none was cut short. It ends now as its stop would have.
    const QList<CaptureSession> before = *sessions;
    // An unfinished run without frames has nothing to show and is removed, except a netgrab one,
    // which stays and is marked cancelled below.
    sessions.edit().removeIf([](const CaptureSession& session) {
        return session.captureType && !session.outcome && session.frames.isEmpty()
            && session.captureType != CaptureSession::netgrab;
    });
    for (CaptureSession& session : sessions.edit())
        if (session.captureType && !session.outcome)
            session.outcome = session.frames.isEmpty() ? CaptureOutcome::cancelled : CaptureOutcome::partial;
    // An unchanged list is not written again. The removal may have taken the selected session, so
    // the front one is selected anew.
    if (*sessions != before && persistOrRestore(before))
        selectFrontSession();

    // Screenshots that a run had written but not yet listed. A history that was set aside may list others, so
    // then they wait until it is back or gone.
    QDir folder(root);
    if (!folder.entryList({QString(DataFolder::sessions).replace(".json", ".unread-*.json")}).isEmpty())
        return;
    // Discarding is limited to names of this exact form, an upper-case UUID with one of three
    // suffixes. The records and any other file in the folder do not match.
    static const QRegularExpression ours(
        "^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.(png|jpg|webp)$");
    QSet<QString> listed;
    for (const CaptureSession& session : *sessions)
        for (const CaptureFrame& frame : session.frames)
            listed.insert(frame.filename);
    QStringList strays;
    for (const QString& name : folder.entryList(QDir::Files))
        if (ours.match(name).hasMatch() && !listed.contains(name))
            strays.append(folder.filePath(name));
    if (!strays.isEmpty())
        m_tasks.startNow(background([strays] { std::ranges::for_each(strays, discardImage); }));
}

// A record that does not decode or is not possible is passed over without a message, and the
// capture settings stay as they were.
void SessionStore::loadCaptureArea()
{
    try {
        const auto saved = m_folder.load<SavedCaptureArea>(DataFolder::captureArea, DataFolder::IfUnreadable::skip);
        if (!saved || !saved->isPossible())
            return;
        capture.area = {saved->x, saved->y, saved->width, saved->height};
        capture.areaDisplayID = saved->displayID;
        capture.areaSaved = true;
    } catch (const json::DecodingError&) {
    }
}

// Throws if the write fails; persist is the form that turns this into a result.
void SessionStore::save()
{
    m_folder.write(DataFolder::sessions, json::encode(*sessions));
}

bool SessionStore::persist()
{
    return attempt([this] { save(); });
}

// `before` must be copied ahead of the edit. If saving fails, the list goes back to it, and
// callers must then skip steps that cannot be undone, such as releasing images.
bool SessionStore::persistOrRestore(const QList<CaptureSession>& before)
{
    if (persist())
        return true;
    sessions = before;
    return false;
}

void SessionStore::persistPreferences()
{
    attempt([this] { m_folder.write(DataFolder::preferences, json::encode(*preferences)); });
}

void SessionStore::persistPresets()
{
    attempt([this] { m_folder.write(DataFolder::presets, json::encode(*presets)); });
}

void SessionStore::persistWebsiteRun()
{
    attempt([this] { m_folder.write(DataFolder::websiteRun, json::encode(*websiteRun)); });
}

void SessionStore::persistActionSettings()
{
    attempt([this] { m_folder.write(DataFolder::actionSettings, json::encode(*actionSettings)); });
}

void SessionStore::persistCaptureArea()
{
    capture.areaSaved = true;
    capture.areaDisplayID = capture.displayID;
    // An area dragged up and to the left has negative sides: (300, 200) with -100 by -50 becomes
    // (200, 150) with 100 by 50. Saved as it was, isPossible would refuse it at the next load.
    const QRectF area = capture.area.normalized();
    const SavedCaptureArea saved{capture.displayID, area.x(), area.y(), area.width(), area.height()};
    attempt([&] { m_folder.write(DataFolder::captureArea, json::encode(saved)); });
}

} // namespace lumagrid
