/*
 * Moves the choice of capture source between snapshots and the capture engine, and lists the
 * windows and displays to choose from. refreshSources() applies the caller's choice, lets the
 * engine update its lists and then its thumbnails, and answers with the result.
 */
#include "WorkspaceRuntime.h"

namespace lumagrid {

static QString listTitle(const DesktopWindow& window)
{
    // A window with neither name is listed as "App — Untitled".
    return (window.application.isEmpty() ? "App" : window.application) + " — "
        + (window.title.isEmpty() ? "Untitled" : window.title);
}

static QString listTitle(const Display& display)
{
    const QSize size = display.bounds.size().toSize();
    return display.name + QString(" · %1 × %2").arg(size.width()).arg(size.height());
}

void WorkspaceRuntime::applySource(const CaptureSourceState& state)
{
    // During a run the sent source is ignored, unless the user is being asked for a replacement.
    if (repository().running && !repository().sourceRecovery)
        return;
    CaptureEngine& engine = repository().capture;
    engine.source = state.source;
    engine.windowID = state.windowID;
    engine.autofocus = state.autofocus;
    engine.area = state.area;
    // A state without a saved area leaves the engine's saved one alone.
    if (state.areaSaved) {
        engine.areaSaved = true;
        engine.areaDisplayID = state.areaDisplayID;
    }
    // Zero stands for no display, so the engine keeps the one it has.
    if (state.displayID != 0)
        engine.displayID = state.displayID;
}

CaptureSourceState WorkspaceRuntime::sourceSnapshot() const
{
    const CaptureEngine& engine = repository().capture;
    CaptureSourceState state{engine.source, engine.displayID, engine.windowID,     engine.autofocus,
                             engine.area,   engine.areaSaved, engine.areaDisplayID};
    for (const DesktopWindow& window : engine.windows)
        state.windows.append({window.id, listTitle(window), engine.windowThumbnails.value(window.id)});
    for (const Display& display : engine.displays)
        state.displays.append({display.id, listTitle(display), engine.displayThumbnails.value(display.id)});
    return state;
}

Task<CaptureSourceState> WorkspaceRuntime::refreshSources(CaptureSourceState state)
{
    applySource(state);
    SessionStore& store = repository();
    // A refresh replaces a source that is gone. A run may get another display that way while the user is being asked
    // for one, but never another window.
    const quint32 window = store.capture.windowID;
    co_await store.capture.refresh(store.running && !store.sourceRecovery);
    // Asked again after the wait, so a run that began during the refresh keeps its window too.
    if (store.running)
        store.capture.windowID = window;
    co_await store.capture.refreshThumbnails();
    co_return sourceSnapshot();
}

} // namespace lumagrid
