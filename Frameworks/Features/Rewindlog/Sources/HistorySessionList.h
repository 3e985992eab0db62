#pragma once

#include "RewindlogFeature.h"

#include <Flow/Task.h>
#include <Stylekit/ItemView.h>

#include <QMap>

namespace lumagrid {

/// The matching sessions under the titles of their days. Reaching the last one asks for the next page.
class HistorySessionList : public ItemView {
public:
    explicit HistorySessionList(const StoreOf<RewindlogFeature>& store);
    /// `matching` is all that the search finds, of which the state's limit is shown.
    void setSessions(const QList<CaptureSession>& matching);

    static QString title(QDate day);

private:
    void paintItem(QPainter& painter, qsizetype index, const QRect& rect) const override;
    Item item(qsizetype index, const QRect& rect) const override;
    QString sectionTitle(qsizetype index) const override { return m_dayTitles.value(index); }
    void paintEvent(QPaintEvent* event) override;
    Task<> followDays();

    StoreOf<RewindlogFeature> m_store;
    QList<CaptureSession> m_matching;
    /// By the position of each day's first session.
    QMap<qsizetype, QString> m_dayTitles;
    QString m_query;
    TaskScope m_days;
};

} // namespace lumagrid
