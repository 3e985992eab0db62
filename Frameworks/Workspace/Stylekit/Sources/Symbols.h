#pragma once

#include "WorkspaceTheme.h"

#include <QIcon>
#include <QWidget>

namespace lumagrid {

/// Draws the symbol `name` of Symbols.txt, `size` wide, at the centre of `rect`, sharp at the painter's scale.
void paintSymbol(QPainter& painter, const QRectF& rect, const QString& name, int size,
                 QColor color = WorkspaceTheme::ink);
/// For menu items and item views.
QIcon symbolIcon(const QString& name, QColor color = WorkspaceTheme::ink);

/// A symbol that stands by itself.
class Symbol : public QWidget {
public:
    explicit Symbol(QString name, int size = 13, QColor color = WorkspaceTheme::ink);
    void setSymbol(const QString& name, QColor color);

private:
    void paintEvent(QPaintEvent*) override;

    QString m_name;
    int m_size;
    QColor m_color;
};

} // namespace lumagrid
