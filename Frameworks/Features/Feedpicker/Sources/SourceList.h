#pragma once

#include "FeedpickerFeature.h"

#include <QWidget>

namespace lumagrid {

/// The displays or the windows as tiles to choose from; or why there are none, with a way to try again.
class SourceList : public QWidget {
public:
    enum class Content { displays, windows };

    /// `open` is what a double click or Return does, once it has chosen the tile.
    SourceList(const StoreOf<FeedpickerFeature>& store, Content content, std::function<void()> open);
};

/// The title and explanation above a `SourceList`, and the button that refreshes it.
QWidget* sourceListHeader(const StoreOf<FeedpickerFeature>& store, const QString& title, const QString& explanation);

} // namespace lumagrid
