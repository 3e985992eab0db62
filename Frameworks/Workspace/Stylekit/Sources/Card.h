#pragma once

#include "Layout.h"

namespace lumagrid {

/// A titled group of controls, one below the other. `accessory` stands at the right of the title.
class Card : public Surface {
public:
    Card(const QString& title, const QString& symbol, std::vector<ui::Item> content, QWidget* accessory = nullptr);
};

namespace ui {
/// A control below its caption.
QWidget* field(const QString& title, QWidget* control, const QString& symbol = {});
/// Two controls that share a row equally.
QWidget* pair(QWidget* left, QWidget* right);
/// The centred title and subtitle with which a screen begins.
QWidget* heading(const QString& title, const QString& subtitle);
/// A screen of cards: a column that scrolls, centred when there is more room than it needs.
QScrollArea* form(std::vector<Item> content);
} // namespace ui

} // namespace lumagrid
