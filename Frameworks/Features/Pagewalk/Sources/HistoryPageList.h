#pragma once

#include <Contracts/WorkspaceSnapshot.h>
#include <Stylekit/ItemView.h>

namespace lumagrid {

/// The rows of the history page picker: sessions, each followed by its frames once it is expanded.
class HistoryPageList : public ItemView {
public:
    explicit HistoryPageList(std::function<void(QUuid, bool)> toggle);
    void setValue(const QString& root, const QList<CaptureSession>& sessions, const QList<QUuid>& selection);

private:
    struct Row {
        QUuid id;
        qsizetype session;
        /// -1 in the row of the session itself.
        qsizetype frame = -1;
    };

    void listRows();
    /// The place of each chosen frame in the selection, from 1.
    const QHash<QUuid, qsizetype>& places() const;
    qsizetype selectedCount(const CaptureSession& session) const;
    int itemHeight(qsizetype index) const override;
    Item item(qsizetype index, const QRect& rect) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintItem(QPainter& painter, qsizetype index, const QRect& rect) const override;
    void paintSession(QPainter& painter, const CaptureSession& session, const QRect& rect) const;
    void paintFrame(QPainter& painter, const CaptureFrame& frame, const QRect& rect) const;

    std::function<void(QUuid, bool)> m_toggle;
    std::function<void(QUuid)> m_toggleExpanded;
    QString m_root;
    QList<CaptureSession> m_sessions;
    QList<QUuid> m_selection;
    /// Filled when first needed: ticking a session sets a new selection for every one of its frames.
    mutable QHash<QUuid, qsizetype> m_places;
    QSet<QUuid> m_expanded;
    QList<Row> m_rows;
};

} // namespace lumagrid
