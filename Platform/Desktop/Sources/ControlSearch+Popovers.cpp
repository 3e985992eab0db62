#include "ControlSearchParts.h"

#include <mutex>

namespace lumagrid::controlSearch {

namespace {

/// The popover last found, and in which popup: the press on one of its items is asked anew while the pointer rested
/// on it a moment ago, and the popover lies many levels below its window, each a turn of a busy program's loop.
struct KnownPopover {
    qint64 processID = 0;
    QRect popup;
    AccessibleObject::Address address;
};

std::mutex knownMutex;
std::optional<KnownPopover> known;

/// Of what GTK 4 lists as the popover, the place it says it has is its drawn size at the button that opened it.
bool isPopoverOf(const AccessibleObject::Facts& object, QSize popup)
{
    const QSize size = object.extents.size();
    return object.role == Role::menu && qAbs(size.width() - popup.width()) <= 2
        && qAbs(size.height() - popup.height()) <= 2;
}

/// The first popover of that size, a level of the tree at a time; neither the items of menus nor what holds content
/// hold one.
std::optional<std::pair<AccessibleObject, QRect>> popoverSized(const std::vector<AccessibleObject>& windows,
                                                               QSize popup)
{
    std::optional<std::pair<AccessibleObject, QRect>> found;
    walkLevels(windows, Fact::roleFact | Fact::extentsFact | Fact::childrenFact,
               [&](const std::vector<AccessibleObject>& level, const std::vector<AccessibleObject::Facts>& facts) {
                   std::vector<AccessibleObject> next;
                   for (size_t index = 0; index < level.size(); ++index) {
                       const AccessibleObject::Facts& object = facts[index];
                       if (isPopoverOf(object, popup)) {
                           found = std::pair(level[index], object.extents);
                           return std::vector<AccessibleObject>();
                       }
                       if (!isContent(object.role) && !isMenuItem(object.role))
                           next.insert(next.end(), object.children.begin(), object.children.end());
                   }
                   return next;
               });
    return found;
}

/// The pressable control that holds what was picked, two levels up at most, else what was picked.
AccessibleObject pressableHolding(AccessibleObject picked)
{
    std::optional<AccessibleObject> ancestor = picked;
    for (int depth = 0; ancestor && depth < 3; ++depth) {
        auto facts = AccessibleObject::facts({*ancestor}, Fact::roleFact | Fact::parentFact).front();
        if (isPressable(facts.role))
            return *ancestor;
        if (isWindow(facts.role) || facts.role == Role::menu)
            break;
        ancestor = std::move(facts.parent);
    }
    return picked;
}

} // namespace

std::optional<AccessibleObject> popoverPickAt(const std::vector<AccessibleObject>& windows, qint64 processID,
                                              const QRect& popup, QPoint pixel, double scale)
{
    if (windows.empty())
        return std::nullopt;
    const QSize size = (QSizeF(popup.size()) / scale).toSize();
    std::optional<std::pair<AccessibleObject, QRect>> popover;
    {
        const std::lock_guard lock(knownMutex);
        if (known && known->processID == processID && known->popup == popup)
            popover = std::pair(windows.front().reach(known->address), QRect());
    }
    if (popover) {
        // The popup may have closed and another of the same size opened in its place.
        const auto facts = AccessibleObject::facts({popover->first}, Fact::roleFact | Fact::extentsFact).front();
        // One that has no size now is closing under a press: there is nothing more to find in it.
        if (facts.role == Role::menu && facts.extents.isEmpty())
            return std::nullopt;
        if (isPopoverOf(facts, size))
            popover->second = facts.extents;
        else
            popover.reset();
    }
    if (!popover)
        popover = popoverSized(windows, size);
    if (!popover)
        return std::nullopt;
    {
        const std::lock_guard lock(knownMutex);
        known = KnownPopover{processID, popup, popover->first.address()};
    }
    // It answers a point of its window's, as it counts it, with the innermost control drawn there.
    const QPoint point = popover->second.topLeft() + ((QPointF(pixel - popup.topLeft())) / scale).toPoint();
    auto picked = popover->first.descendantAt(point);
    if (!picked)
        return std::nullopt;
    return pressableHolding(std::move(*picked));
}

} // namespace lumagrid::controlSearch
