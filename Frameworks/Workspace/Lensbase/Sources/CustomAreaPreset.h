#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

namespace lumagrid {

/// A fixed size that the custom area picker offers, known by its name.
struct CustomAreaPreset {
    enum class Group { aspectRatio, phone };

    QString name;
    /// In points, before it is fitted to a display.
    QSizeF size;
    Group group;

    static QList<CustomAreaPreset> aspectRatios();
    static QList<CustomAreaPreset> phones();
    static QList<CustomAreaPreset> all() { return aspectRatios() + phones(); }

    QString title() const;

    bool operator==(const CustomAreaPreset&) const = default;
};

} // namespace lumagrid
