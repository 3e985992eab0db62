#pragma once

#include <QList>
#include <QRect>
#include <QString>

namespace lumagrid {

/// Something on screen in another process, as the accessibility bus describes it.
struct AccessibleItem {
    QString name;
    /// Such as "push button", "label", "text", "check box", "list item" or "menu item".
    QString role;
    /// In points of the screen.
    QRect rect;
    bool enabled = false;
    bool checked = false;
    bool selected = false;
    bool focused = false;
    /// The innermost ancestor that hides the item's centre, as a scroll area does; empty when none does.
    QRect hiddenBy;
    /// Counts up with each window, the newest last.
    int window = 0;
    QString service;
    QString path;

    /// What a field holds.
    QString text() const;
    QString description() const;
};

/// Everything that the process shows, each window's items before the next one's.
QList<AccessibleItem> accessibleItemsOf(qint64 processID);

} // namespace lumagrid
