#include "PopupMemory.h"

#include "../ControlSearch.h"
#include "Coordinates.h"

#include <Flow/Background.h>

namespace lumagrid::x11 {

PopupMemory::~PopupMemory()
{
    for (const auto& [pixel, waiting] : m_waiting)
        waiting.resolve();
}

void PopupMemory::hover(const TopLevel& window, QPoint pixel)
{
    TopLevel popup = window;
    // The pointer came to rest before the popup found there took input.
    if (m_found && m_found->popup != window.id && m_found->item.contains(pixel)) {
        if (const auto opened = popupOpenedAt(pixel, window.id); opened && opened->id == m_found->popup)
            popup = *opened;
    }
    m_resting = Hover{popup, pixel};
    if (knows(popup.id, pixel))
        return;
    m_found.reset();
    m_next = Hover{popup, pixel};
    if (!std::exchange(m_isSearching, true))
        m_tasks.startNow(search(weak_from_this()));
}

void PopupMemory::lookAgain(QPoint pixel)
{
    if (!m_resting || m_resting->pixel != pixel)
        return;
    // What was found stays, unless the popup is there by the time the search begins: a tooltip that opens beside the
    // pointer may hold it within its shadow.
    m_next = m_resting;
    if (!std::exchange(m_isSearching, true))
        m_tasks.startNow(search(weak_from_this()));
}

void PopupMemory::press(std::optional<TopLevel> window, QPoint pixel, std::optional<QList<Control>> controls)
{
    // Not what was found after this press was heard, which is what the press made.
    const bool isBefore = m_found && m_found->presses <= m_presses;
    bool isKnown = window && isBefore && knows(window->id, pixel);
    // A popup under the resting pointer may have been told from the window beneath only after the press was heard.
    if (!isKnown && isBefore && m_resting && m_resting->pixel == pixel && knows(m_resting->popup.id, pixel)) {
        window = m_resting->popup;
        isKnown = true;
    }
    m_press = Press{pixel, window, isKnown ? std::optional(m_found->controls) : std::move(controls)};
    scroll();
}

void PopupMemory::scroll()
{
    m_resting.reset();
    if (!m_found || m_found->presses != m_presses + 1)
        m_found.reset();
    m_next.reset();
    ++m_presses;
}

std::optional<PopupMemory::Press> PopupMemory::pressAt(QPoint pixel) const
{
    return m_press && m_press->pixel == pixel ? m_press : std::nullopt;
}

std::optional<Task<QList<Control>>> PopupMemory::restingAt(xcb_window_t window, QPoint pixel)
{
    if (knows(window, pixel))
        return [](QList<Control> controls) -> Task<QList<Control>> { co_return controls; }(m_found->controls);
    const auto resting = m_next ? m_next : m_asking;
    if (!resting || resting->popup.id != window || resting->pixel != pixel)
        return std::nullopt;
    return m_waiting.emplace_back(pixel, Promise<QList<Control>>()).second.wait();
}

void PopupMemory::remember(xcb_window_t window, QPoint pixel, quint64 presses, const ControlSearch::Result& result)
{
    bool isResting = m_resting && m_resting->popup.id == window && m_resting->pixel == pixel;
    if (const auto popup =
            m_resting && m_resting->pixel == pixel ? popupOpenedAt(pixel, m_resting->popup.id) : std::nullopt;
        popup && popup->id == window) {
        m_resting->popup = *popup;
        isResting = true;
    }
    // A search that began after a press was heard, and before it came here, found what the press made; what the press
    // itself is named by is kept for it.
    const bool isAfterPress = presses == m_presses + 1 && !(m_found && m_found->presses <= m_presses);
    if (((isResting && presses == m_presses) || isAfterPress) && !result.item.isEmpty() && !result.controls.isEmpty())
        m_found = Found{window, result.item, result.controls, presses};
}

std::optional<TopLevel> PopupMemory::popupOpenedAt(QPoint pixel, xcb_window_t besides) const
{
    const auto window = m_stack.topLevelAt(pixel);
    if (window && !window->isManaged && !window->isOurs && window->id != besides)
        return window;
    return std::nullopt;
}

bool PopupMemory::knows(xcb_window_t popup, QPoint pixel) const
{
    return m_found && m_found->popup == popup && m_found->item.contains(pixel);
}

std::optional<PopupMemory::Asked> PopupMemory::nextSearch(const std::optional<Asked>& last,
                                                          const ControlSearch::Result& result)
{
    const bool isUnanswered = last && !result.isComplete && result.item.isEmpty() && last->presses == m_presses
        && last->attempt < mostAttempts;
    auto next = std::exchange(m_next, std::nullopt);
    int attempt = 1;
    if (!next && isUnanswered) {
        // What lies under the resting pointer may have changed meanwhile, as when a dialog opens.
        if (const auto window = m_stack.topLevelAt(last->hover.pixel); window && !window->isOurs)
            next = Hover{*window, last->hover.pixel};
        attempt = last->attempt + 1;
    }
    if (const auto popup = next ? popupOpenedAt(next->pixel, next->popup.id) : std::nullopt) {
        next->popup = *popup;
        if (m_resting && m_resting->pixel == next->pixel)
            m_resting->popup = *popup;
    }
    if (next && !knows(next->popup.id, next->pixel)) {
        if (const auto details = m_stack.details(next->popup)) {
            const ControlSearch search{details->processID,     details->content, details->shadow,
                                       !next->popup.isManaged, next->pixel,      scaleAt(toPoints(next->pixel)),
                                       details->title,         restingPatience,  opener()};
            m_asking = next;
            return Asked{search, *next, m_presses, attempt};
        }
    }
    m_asking.reset();
    m_isSearching = false;
    return std::nullopt;
}

Task<> PopupMemory::search(std::weak_ptr<PopupMemory> memory)
{
    auto asked = memory.lock()->nextSearch(std::nullopt, {});
    while (asked) {
        auto result = co_await background([search = asked->search] { return search.run(controlLimit); });
        const auto self = memory.lock();
        if (!self)
            co_return;
        // What a press or the wheel overtook belongs to a menu that has closed or moved since.
        if (self->m_presses == asked->presses && !result.item.isEmpty() && !result.controls.isEmpty())
            self->m_found = Found{asked->hover.popup.id, result.item, result.controls, asked->presses};
        // Each answer to those who wait for it, so that none waits for more than one search.
        std::erase_if(self->m_waiting, [&](const auto& waiting) {
            if (waiting.first == asked->hover.pixel)
                waiting.second.resolve(result.controls);
            return waiting.first == asked->hover.pixel;
        });
        asked = self->nextSearch(asked, result);
    }
}

} // namespace lumagrid::x11
