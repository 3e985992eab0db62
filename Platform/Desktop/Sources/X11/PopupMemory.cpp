#include "PopupMemory.h"

#include "../ControlSearch.h"
#include "Coordinates.h"

#include <Flow/Background.h>

namespace lumagrid::x11 {

void PopupMemory::hover(const TopLevel& popup, QPoint pixel)
{
    if (knows(popup.id, pixel))
        return;
    m_found.reset();
    m_next = Hover{popup, pixel};
    if (!std::exchange(m_isSearching, true))
        m_tasks.startNow(search(weak_from_this()));
}

void PopupMemory::press(std::optional<TopLevel> window, QPoint pixel, const QList<Control>& controls)
{
    const bool isKnown = window && knows(window->id, pixel);
    const auto pressed = controls.isEmpty() ? std::nullopt : std::optional(controls);
    m_press = Press{pixel, window, isKnown ? std::optional(m_found->controls) : pressed};
    scroll();
}

void PopupMemory::scroll()
{
    m_found.reset();
    m_next.reset();
    ++m_presses;
}

std::optional<PopupMemory::Press> PopupMemory::pressAt(QPoint pixel) const
{
    return m_press && m_press->pixel == pixel ? m_press : std::nullopt;
}

bool PopupMemory::knows(xcb_window_t popup, QPoint pixel) const
{
    return m_found && m_found->popup == popup && m_found->item.contains(pixel);
}

std::optional<PopupMemory::Asked> PopupMemory::nextSearch()
{
    if (const auto next = std::exchange(m_next, std::nullopt); next && !knows(next->popup.id, next->pixel)) {
        if (const auto details = m_stack.details(next->popup)) {
            const ControlSearch search{details->processID,     details->content, details->shadow,
                                       !next->popup.isManaged, next->pixel,      scaleAt(toPoints(next->pixel))};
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
        // What a press or the wheel overtook belongs to a menu that has closed or moved since.
        if (self->m_presses == asked->presses && !result.item.isEmpty() && !result.controls.isEmpty())
            self->m_found = Found{asked->popup, result.item, std::move(result.controls)};
        asked = self->nextSearch();
    }
}

} // namespace lumagrid::x11
