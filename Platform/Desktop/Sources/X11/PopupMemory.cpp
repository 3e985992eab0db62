#include "PopupMemory.h"

#include "../ControlSearch.h"
#include "Coordinates.h"

#include <Flow/Background.h>

namespace lumagrid::x11 {

void PopupMemory::hover(const TopLevel& popup, QPoint pixel)
{
    if (foundAt(popup.id, pixel))
        return;
    m_next = Hover{popup, pixel};
    if (!std::exchange(m_isSearching, true))
        m_tasks.startNow(search(weak_from_this()));
}

void PopupMemory::press(std::optional<TopLevel> window, QPoint pixel)
{
    const Found* found = window ? foundAt(window->id, pixel) : nullptr;
    m_press = Press{pixel, window, found ? std::optional(found->controls) : std::nullopt};
    m_found.clear();
    m_next.reset();
    ++m_presses;
}

std::optional<PopupMemory::Press> PopupMemory::pressAt(QPoint pixel) const
{
    return m_press && m_press->pixel == pixel ? m_press : std::nullopt;
}

const PopupMemory::Found* PopupMemory::foundAt(xcb_window_t popup, QPoint pixel) const
{
    const auto found = std::ranges::find_if(
        m_found, [&](const Found& found) { return found.popup == popup && found.item.contains(pixel); });
    return found == m_found.end() ? nullptr : &*found;
}

std::optional<PopupMemory::Asked> PopupMemory::nextSearch()
{
    if (const auto next = std::exchange(m_next, std::nullopt); next && !foundAt(next->popup.id, next->pixel)) {
        if (const auto details = m_stack.details(next->popup)) {
            const ControlSearch search{details->processID, details->content, true, next->pixel,
                                       scaleAt(toPoints(next->pixel))};
            return Asked{search, next->popup.id, m_presses};
        }
    }
    m_isSearching = false;
    return std::nullopt;
}

Task<> PopupMemory::search(std::weak_ptr<PopupMemory> memory)
{
    auto asked = memory.lock()->nextSearch();
    while (asked) {
        auto result = co_await background([search = asked->search] { return search.run(controlLimit); });
        const auto self = memory.lock();
        if (!self)
            co_return;
        // What a press overtook belongs to a menu that it has closed or left.
        if (self->m_presses == asked->presses && !result.item.isEmpty() && !result.controls.isEmpty())
            self->m_found.append({asked->popup, result.item, std::move(result.controls)});
        asked = self->nextSearch();
    }
}

} // namespace lumagrid::x11
