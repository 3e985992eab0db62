#pragma once

#include "WindowStack.h"

#include "../ControlSearch.h"

#include <Flow/Promise.h>
#include <Flow/Task.h>

#include <atomic>

namespace lumagrid::x11 {

/// What the pointer rests on in other programs' windows, found while it rests there: a click on an item closes its
/// menu, and a button may change its name, before either can be asked about. Main thread only.
class PopupMemory : public std::enable_shared_from_this<PopupMemory> {
public:
    /// What a press landed on, at the moment it came.
    struct Press {
        QPoint pixel;
        std::optional<TopLevel> window;
        /// What was found there while the pointer rested on it, else at the press; nothing where it was not asked.
        std::optional<QList<Control>> controls;
    };

    /// Callers ask for no more.
    static constexpr int controlLimit = 4;

    /// Nothing waits for what is looked for while the pointer rests, so a slow program is given longer.
    static constexpr int restingPatience = 1000;

    explicit PopupMemory(WindowStack stack) : m_stack(std::move(stack)) {}
    ~PopupMemory();

    /// Finds what lies there, unless it has been found already; while a search is under way, only the latest point
    /// waits.
    void hover(const TopLevel& window, QPoint pixel);
    /// Looks again for what lies where the pointer rests, if it rests there, as a popup has opened over it.
    void lookAgain(QPoint pixel);
    /// Forgets what was found, as a press closes or leaves menus. `controls` were found at the moment of the press, if
    /// the window was asked.
    void press(std::optional<TopLevel> window, QPoint pixel, std::optional<QList<Control>> controls);
    /// Forgets what was found, as the wheel may scroll another item under the pointer.
    void scroll();
    /// The last press, if it was at that point.
    std::optional<Press> pressAt(QPoint pixel) const;
    /// What lies at the point where the pointer rests, when it rests there: found already, or by the search under
    /// way, so that the program is not asked twice.
    std::optional<Task<QList<Control>>> restingAt(xcb_window_t window, QPoint pixel);
    /// Where the last press landed, which may have opened the popup that the pointer is in now.
    std::optional<QPoint> opener() const { return m_press ? std::optional(m_press->pixel) : std::nullopt; }
    /// Counts the presses and turns of the wheel heard so far, of which the last may not have reached `press` or
    /// `scroll` yet.
    quint64 presses() const { return m_heard->load(); }
    /// Counted up on the thread that hears a press or a turn of the wheel, before it is passed on.
    std::shared_ptr<std::atomic<quint64>> heard() const { return m_heard; }
    /// Keeps what another search found where the pointer rests, unless a press or the wheel came since it began.
    void remember(xcb_window_t window, QPoint pixel, quint64 presses, const ControlSearch::Result& result);

private:
    struct Found {
        xcb_window_t popup = 0;
        QRect item;
        QList<Control> controls;
        /// Counted when its search began: what was found after a press was heard, and before the press came here,
        /// outlives that press.
        quint64 presses = 0;
    };
    struct Hover {
        TopLevel popup;
        QPoint pixel;
    };
    struct Asked {
        ControlSearch search;
        Hover hover;
        quint64 presses = 0;
        int attempt = 1;
    };

    /// A program too busy to answer in time is asked again while the pointer rests, but not for ever.
    static constexpr int mostAttempts = 3;

    static Task<> search(std::weak_ptr<PopupMemory> memory);
    /// The search for the latest point that is not known yet, or again for the point of one that ran out of time;
    /// none, and the searching ends, when there is none.
    std::optional<Asked> nextSearch(const std::optional<Asked>& last, const ControlSearch::Result& result);
    bool knows(xcb_window_t popup, QPoint pixel) const;
    /// A popup takes input a moment after it shows: until then, the window beneath is taken for the one at the point.
    /// The popup there now, if it is not `besides`.
    std::optional<TopLevel> popupOpenedAt(QPoint pixel, xcb_window_t besides) const;

    WindowStack m_stack;
    /// Only the last, so that nothing found before the menu changed under a resting pointer can be taken for it.
    std::optional<Found> m_found;
    std::optional<Hover> m_next;
    /// Where the pointer came to rest last, until a press or the wheel.
    std::optional<Hover> m_resting;
    /// What the search under way is for, and who waits for which point.
    std::optional<Hover> m_asking;
    std::vector<std::pair<QPoint, Promise<QList<Control>>>> m_waiting;
    bool m_isSearching = false;
    /// Counts the presses and turns of the wheel, so that a search that one overtakes is dropped.
    quint64 m_presses = 0;
    std::shared_ptr<std::atomic<quint64>> m_heard = std::make_shared<std::atomic<quint64>>(0);
    std::optional<Press> m_press;
    TaskScope m_tasks;
};

} // namespace lumagrid::x11
