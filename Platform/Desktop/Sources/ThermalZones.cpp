#include "ThermalZones.h"

#include <QDir>

namespace lumagrid {

static QByteArray valueOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

static ThermalState stateBeyond(const QByteArray& tripType)
{
    if (tripType == "critical" || tripType == "hot")
        return ThermalState::critical;
    // "passive" is where the processor is slowed down, "active" where a fan starts.
    return tripType == "passive" ? ThermalState::serious : ThermalState::fair;
}

ThermalState hottestZone(const QString& folder)
{
    auto worst = ThermalState::nominal;
    for (const QFileInfo& entry : QDir(folder).entryInfoList({"thermal_zone*"}, QDir::Dirs)) {
        const QDir zone(entry.filePath());
        const int temperature = valueOf(zone.filePath("temp")).toInt();
        for (const QString& trip : zone.entryList({"trip_point_*_temp"})) {
            const int limit = valueOf(zone.filePath(trip)).toInt();
            if (limit > 0 && temperature >= limit)
                worst = std::max(worst, stateBeyond(valueOf(zone.filePath(trip.chopped(4) + "type"))));
        }
    }
    return worst;
}

} // namespace lumagrid
