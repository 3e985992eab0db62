#pragma once

#include "LinkrollFeature.h"

#include <QWidget>

namespace lumagrid {

/// The card in which the addresses of a website run are edited, one per row.
class LinkrollEditor : public QWidget {
public:
    explicit LinkrollEditor(const StoreOf<LinkrollFeature>& store);
};

} // namespace lumagrid
