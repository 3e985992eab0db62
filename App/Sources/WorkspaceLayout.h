#pragma once

#include "AppFeature.h"

#include <QWidget>

namespace lumagrid {

/// The regular layout: sidebar, the shown section, and in a capture section the results.
class WorkspaceLayout : public QWidget {
public:
    explicit WorkspaceLayout(const StoreOf<AppFeature>& store);

private:
    void resizeEvent(QResizeEvent*) override { m_arrange(); }

    std::function<void()> m_arrange;
};

} // namespace lumagrid
