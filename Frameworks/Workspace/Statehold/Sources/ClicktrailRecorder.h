#pragma once

#include <Flow/Promise.h>
#include <Lensbase/CaptureEngine.h>
#include <Lensbase/GlobalHotKey.h>
#include <Pixelkern/ClicktrailSettings.h>

namespace lumagrid {

class SessionStore;

/// Turns the clicks of one click run into steps. It keeps a recent screenshot at hand, because a step shows the screen
/// as it was before its click.
class ClicktrailRecorder {
public:
    /// The store must outlive the recorder.
    ClicktrailRecorder(SessionStore& store, ClicktrailSettings settings)
        : m_store(store), m_settings(std::move(settings))
    {}

    /// Records until it is cancelled. Throws when the very first screenshot fails.
    Task<> record();
    /// Takes a step at the pointer, with a fresh screenshot.
    void captureNow();
    void removeMonitors();

    /// Steps that have been taken and are not on disk yet.
    qint64 pendingSaves = 0;
    /// The run takes no more steps, and stops when the last one is saved.
    bool finishRequested = false;

private:
    using Shot = CaptureEngine::Shot;
    struct Step {
        Image image;
        /// What the image shows.
        QRectF region;
        QString source;
        QPointF point;
        std::optional<QString> elementName;
    };

    bool isHeld() const;
    bool takesSteps() const;
    Task<Shot> screenshot(QPointF at);
    Task<> refreshCache();
    void installMonitors();
    void click(QPointF at, quint64 modifiers);
    std::optional<Step> step(const Shot& from, QPointF at, bool requireInside) const;

    Task<std::optional<Step>> named(Step step);
    Task<std::optional<Step>> manualStep(QPointF at);
    /// Holds the run open until the step is on disk. Steps keep the order of these calls, however long each takes.
    Task<> saveInTurn(Task<std::optional<Step>> preparation, bool manual);
    Task<> save(Step step, bool manual);

    SessionStore& m_store;
    const ClicktrailSettings m_settings;
    Shot m_cached;
    double m_lastClick = -std::numeric_limits<double>::infinity();
    Watch m_clickMonitor;
    Watch m_keyMonitor;
    std::optional<GlobalHotKey> m_hotKey;
    /// Settled when the newest step is saved or given up.
    std::optional<Promise<>> m_lastSave;
    TaskScope m_tasks;
};

} // namespace lumagrid
