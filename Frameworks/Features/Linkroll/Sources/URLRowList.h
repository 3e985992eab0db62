#pragma once

#include "URLRowView.h"

namespace lumagrid {

/// The rows of the address list at their full height. Only those in sight, and the focused one, are built.
class URLRowList : public QWidget {
public:
    explicit URLRowList(const StoreOf<LinkrollFeature>& store);

private:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* target, QEvent* event) override;
    void placeRows();
    void followFocusedRow();
    void reportFocus();

    StoreOf<LinkrollFeature> m_store;
    QHash<QUuid, URLRowView*> m_views;
    /// Where each row begins, and after the last where it would.
    QList<int> m_tops;
    std::optional<QUuid> m_focusedRow;
};

} // namespace lumagrid
