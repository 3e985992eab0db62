/*
 * Draws named SVG symbols in a single colour, for painters, icons and a small widget. All three
 * get their picture from one function, which renders a symbol on first use and then keeps it in
 * Qt's pixmap cache, keyed by name, pixel size and colour.
 */
#include "Symbols.h"

#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace lumagrid {

static QPixmap symbolPixmap(const QString& name, int pixels, QColor color)
{
    static constexpr std::pair<const char*, const char*> table[] = {
#include "SymbolTable.inc"
    };
    const QString key = QString("symbol %1 %2 %3").arg(name).arg(pixels).arg(color.rgba());
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;

    pixmap = QPixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    const auto* entry = std::ranges::find_if(table, [&](const auto& row) { return name == row.first; });
    // An unknown name leaves the pixmap transparent. It is cached too, so the warning does not
    // recur at every repaint.
    if (entry == std::end(table)) {
        qWarning("There is no symbol named %s.", qPrintable(name));
    } else {
        QPainter painter(&pixmap);
        QSvgRenderer(QByteArray(entry->second)).render(&painter);
        // This mode keeps the coverage already drawn and replaces its colour, so the SVG's own
        // colours do not matter and smooth edges survive.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), color);
    }
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void paintSymbol(QPainter& painter, const QRectF& rect, const QString& name, int size, QColor color)
{
    const double scale = painter.device()->devicePixelRatioF();
    const QPixmap pixmap = symbolPixmap(name, qRound(size * scale), color);
    // The corner is rounded to a whole device pixel to avoid blur. At scale 1.5, size 13 gives a
    // pixmap of 20 pixels; centred on (10, 10), its corner moves from 5.25 to 5 device pixels.
    const QPointF corner = QPointF(((rect.center() - QPointF(size, size) / 2) * scale).toPoint()) / scale;
    painter.drawPixmap(QRectF(corner, QSizeF(pixmap.size()) / scale), pixmap, pixmap.rect());
}

QIcon symbolIcon(const QString& name, QColor color)
{
    QIcon icon;
    for (const int pixels : {16, 32})
        icon.addPixmap(symbolPixmap(name, pixels, color));
    return icon;
}

Symbol::Symbol(QString name, int size, QColor color) : m_name(std::move(name)), m_size(size), m_color(color)
{
    setFixedSize(size, size);
}

void Symbol::setSymbol(const QString& name, QColor color)
{
    if (name == m_name && color == m_color)
        return;
    m_name = name;
    m_color = color;
    update();
}

void Symbol::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(isEnabled() ? 1 : WorkspaceTheme::disabledOpacity);
    paintSymbol(painter, rect(), m_name, m_size, m_color);
}

} // namespace lumagrid
