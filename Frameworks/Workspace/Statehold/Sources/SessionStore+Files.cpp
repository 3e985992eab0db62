#include "SessionStore.h"

namespace lumagrid {

namespace {

/// The custom area of the last interval run on one, in points from the top left of its display.
struct SavedCaptureArea {
    quint32 displayID = 0;
    double x = 0, y = 0, width = 0, height = 0;

    bool isPossible() const
    {
        constexpr double largestDisplaySide = 32767;
        return width > 0 && height > 0 && std::max({std::abs(x), std::abs(y), width, height}) <= largestDisplaySide;
    }
};

} // namespace

template <>
inline constexpr auto json::fields<SavedCaptureArea> =
    json::strict(field("displayID", &SavedCaptureArea::displayID), field("x", &SavedCaptureArea::x),
                 field("y", &SavedCaptureArea::y), field("width", &SavedCaptureArea::width),
                 field("height", &SavedCaptureArea::height));

void SessionStore::load()
{
    using enum DataFolder::IfUnreadable;
    const auto loadInto = [this]<class T>(Published<T>& field, const char* name, auto ifUnreadable) {
        if (auto record = m_folder.load<T>(name, ifUnreadable))
            field = std::move(*record);
    };
    m_folder.open();
    loadInto(sessions, DataFolder::sessions, fail);
    selectFrontSession();
    // Should the user's own limit not load, the default one must not delete what that allowed.
    const qint64 captures = std::ranges::count_if(*sessions, [](auto& session) { return session.isDocument != true; });
    preferences.edit().maxSessions = std::max(preferences->maxSessions, captures);
    loadInto(preferences, DataFolder::preferences, skip);
    loadInto(websiteRun, DataFolder::websiteRun, skip);
    loadInto(actionSettings, DataFolder::actionSettings, skip);
    loadCaptureArea();
    loadInto(presets, DataFolder::presets, fail);
}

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

void SessionStore::save()
{
    m_folder.write(DataFolder::sessions, json::encode(*sessions));
}

bool SessionStore::persist()
{
    return attempt([this] { save(); });
}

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
    const QRectF area = capture.area.normalized();
    const SavedCaptureArea saved{capture.displayID, area.x(), area.y(), area.width(), area.height()};
    attempt([&] { m_folder.write(DataFolder::captureArea, json::encode(saved)); });
}

} // namespace lumagrid
