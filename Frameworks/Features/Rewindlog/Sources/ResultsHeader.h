#pragma once

#include "RewindlogFeature.h"

#include <QWidget>

namespace lumagrid {

/// The top of the results pane: how the run stands, and the way to a document once it is over.
class ResultsHeader : public QWidget {
public:
    ResultsHeader(const StoreOf<RewindlogFeature>& store, const std::function<void()>& collapse);

private:
    void resizeEvent(QResizeEvent*) override { placeCreateButton(); }
    /// Beside the title where there is room for both, else below it.
    void placeCreateButton();

    bool m_offersDocument = false;
    QWidget* m_title;
    QWidget* m_createBeside;
    QWidget* m_createBelow;
};

} // namespace lumagrid
