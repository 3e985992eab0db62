#pragma once

#include "WorkspaceTheme.h"

#include <QLabel>

namespace lumagrid {

struct TextStyle {
    int size = 12;
    QFont::Weight weight = QFont::Normal;
    QColor color = WorkspaceTheme::ink;
    /// Several lines; otherwise one, shortened as `elide` says when there is no room.
    bool wraps = false;
    Qt::Alignment alignment = Qt::AlignLeft;
    Qt::TextElideMode elide = Qt::ElideRight;
};

/// One line of text within `rect`, for painted rows and tiles.
void paintText(QPainter& painter, const QRect& rect, const QString& text, const TextStyle& style = {});

/// Plain text, never read as markup.
class Label : public QLabel {
public:
    explicit Label(const QString& text = {}, const TextStyle& style = {});
    void setColor(QColor color);
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;

private:
    bool isShortened() const;
    void paintEvent(QPaintEvent* event) override;

    Qt::TextElideMode m_elide;
};

/// A short word on a capsule tinted with its colour.
class Badge : public Label {
public:
    Badge(const QString& text, QColor color, bool outlined = false);

private:
    bool event(QEvent* event) override;

    bool m_outlined;
};

namespace ui {
Label* text(const QString& text = {}, const TextStyle& style = {});
/// Small and muted, on one line.
Label* caption(const QString& text = {});
/// Small and muted, on as many lines as it takes.
Label* note(const QString& text = {});
} // namespace ui

} // namespace lumagrid
