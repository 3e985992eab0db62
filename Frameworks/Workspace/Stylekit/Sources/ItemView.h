#pragma once

#include "Layout.h"

#include <Storage/IdentifierList.h>

#include <QAbstractScrollArea>
#include <QMenu>

namespace lumagrid {

/// How an `ItemView` places its items.
struct ItemArrangement {
    int height = 0;
    /// 0 makes a list; otherwise a grid of as many columns of this width as fit.
    int columnWidth = 0;
    /// The columns of a grid widen to share what is left.
    bool stretches = false;
    int spacing = 0;
    ui::Padding padding{0};
    /// That of the focus ring.
    double radius = WorkspaceTheme::controlRadius;
    /// Reaching an item by key clicks it.
    bool selectsOnMove = false;
};

/// The base of long lists and grids, which paints only what is on screen. A subclass keeps a copy of what it shows,
/// calls `setItems` when it renders, and paints and describes one item at a time.
///
/// The arrow and page keys move between items, Space ticks or clicks, Return opens or clicks.
class ItemView : public QAbstractScrollArea {
public:
    /// A button or, with `checked`, a checkbox that is painted within an item.
    struct Control {
        QString name;
        QRect rect;
        std::function<void()> press;
        std::optional<bool> checked;
    };

    /// What an item is called and what it does. Any callback may be empty.
    struct Item {
        QString name;
        QString help;
        bool selected = false;
        /// A double click is two clicks and then `open`, so a click that toggles is undone by it.
        std::function<void()> click;
        std::function<void()> open;
        std::function<void(QMenu&)> menu;
        std::vector<Control> controls;
    };

    ItemView(const QString& name, const ItemArrangement& arrangement);

    qsizetype count() const { return m_ids.size(); }
    /// In the viewport's coordinates, like every point and rectangle here.
    QRect itemRect(qsizetype index) const;
    /// -1 when there is no item.
    qsizetype indexAt(QPoint point) const;
    /// The first item on screen, and the one after the last.
    std::pair<qsizetype, qsizetype> visibleRange() const;
    /// Scrolls the item into view and lets the keys go on from it.
    void reveal(qsizetype index);

protected:
    /// Repaints. The item at the top and the one that the keys are at stay as they are when others come and go.
    void setItems(QList<QUuid> ids);
    template <class Record> void setItems(const QList<Record>& records) { setItems(idsOf(records)); }

    virtual void paintItem(QPainter& painter, qsizetype index, const QRect& rect) const = 0;
    virtual Item item(qsizetype index, const QRect& rect) const = 0;
    /// For lists whose rows differ.
    virtual int itemHeight(qsizetype) const { return m_arrangement.height; }
    /// For lists in a sidebar: the title of the section that begins with this item, pinned while it scrolls.
    virtual QString sectionTitle(qsizetype) const { return {}; }

    /// The item that the keys are at.
    const QUuid& currentID() const { return m_current; }
    bool isHovered(qsizetype index) const { return index == m_hovered; }
    /// Keeps the press in hand from becoming a click, once it has become a drag.
    void cancelClick() { m_pressed.reset(); }

    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent*) override;
    void scrollContentsBy(int, int) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    friend class AccessibleItemView;

    struct Row {
        int top;
        int height;
    };
    struct Section {
        int top;
        QString title;
    };

    Item itemAt(qsizetype index) const { return index < 0 ? Item() : item(index, itemRect(index)); }
    qsizetype currentIndex() const { return m_ids.indexOf(m_current); }
    qsizetype rowBelow(int y) const;
    void arrange();
    void paintSections(QPainter& painter) const;
    void setHovered(qsizetype index);
    void clickAt(QPoint point);
    std::optional<qsizetype> destinationOf(int key) const;

    ItemArrangement m_arrangement;
    QList<QUuid> m_ids;
    std::vector<Row> m_rows;
    std::vector<Section> m_sections;
    int m_columns = 1;
    QUuid m_current;
    std::optional<QUuid> m_pressed;
    qsizetype m_hovered = -1;
    bool m_usedKeys = false;
};

} // namespace lumagrid
