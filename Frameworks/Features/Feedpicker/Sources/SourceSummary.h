#pragma once

#include "FeedpickerFeature.h"

#include <QWidget>

namespace lumagrid {

/// A picture and the name of the source that is chosen.
class SourceSummary : public QWidget {
public:
    explicit SourceSummary(const StoreOf<FeedpickerFeature>& store);

private:
    void paintEvent(QPaintEvent*) override;

    Image m_thumbnail;
    QString m_symbol;
};

} // namespace lumagrid
