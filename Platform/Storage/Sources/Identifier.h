#pragma once

#include <QUuid>

#include <optional>

namespace lumagrid {

/// The 36 upper-case characters under which an identifier is stored and names files.
inline QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

/// The position of the first item with that `id`; -1 when there is none.
template <class Item> qsizetype indexById(const QList<Item>& items, const std::optional<QUuid>& id)
{
    for (qsizetype index = 0; id && index < items.size(); ++index)
        if (items[index].id == *id)
            return index;
    return -1;
}

/// The first item with that `id`, or null. The pointer lasts until the list changes.
template <class Item> const Item* findById(const QList<Item>& items, const std::optional<QUuid>& id)
{
    const qsizetype index = indexById(items, id);
    return index < 0 ? nullptr : &items[index];
}

/// Like `findById`, for changing the item: the list stops sharing its data.
template <class Item> Item* editById(QList<Item>& items, const std::optional<QUuid>& id)
{
    const qsizetype index = indexById(items, id);
    return index < 0 ? nullptr : &items[index];
}

/// Exchanges the item with that `id` and the one `offset` places on, if both exist.
template <class Item> void swapById(QList<Item>& items, const QUuid& id, qint64 offset)
{
    const qsizetype index = indexById(items, id);
    if (index >= 0 && offset >= -index && offset < items.size() - index)
        items.swapItemsAt(index, index + offset);
}

} // namespace lumagrid
