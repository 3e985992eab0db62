#pragma once

#include <QList>
#include <QUuid>

namespace lumagrid {

template <class Item> QList<QUuid> idsOf(const QList<Item>& items)
{
    QList<QUuid> ids;
    ids.reserve(items.size());
    for (const Item& item : items)
        ids.append(item.id);
    return ids;
}

/// Adds `id` to, or takes it out of, a choice that remembers the order of choosing.
inline void setChosen(QList<QUuid>& chosen, const QUuid& id, bool on)
{
    if (!on)
        chosen.removeAll(id);
    else if (!chosen.contains(id))
        chosen.append(id);
}

} // namespace lumagrid
