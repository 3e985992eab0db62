/*
 * Builds a fake thermal zone in a temporary folder and checks which state hottestZone derives from
 * its trip points and temperature.
 */
#include <Desktop/ThermalZones.h>
#include <Storage/Files.h>
#include <Testing/Testing.h>

using namespace lumagrid;

TEST(ThermalZones, JudgesEachZoneByItsOwnTripPoints)
{
    const TemporaryFolder folder;
    EXPECT_EQ(hottestZone(folder.path()), ThermalState::nominal);

    const QString zone = folder.filePath("thermal_zone3");
    createFolder(zone);
    int index = 0;
    // The "hot" limit of -274000 lies below absolute zero in thousandths of a degree. If it
    // counted, 45000 would exceed it and could not be nominal.
    for (const auto& [type, limit] : {std::pair{"critical\n", "100000\n"},
                                      {"passive\n", "90000\n"},
                                      {"active\n", "60000\n"},
                                      {"hot\n", "-274000\n"}}) {
        writeFile(zone + QString("/trip_point_%1_type").arg(index), type);
        writeFile(zone + QString("/trip_point_%1_temp").arg(index++), limit);
    }
    // 70000 passes only the active limit; 90000 equals the passive one, so reaching a limit is
    // enough.
    for (const auto& [temperature, state] : {std::pair{"45000\n", ThermalState::nominal},
                                             {"70000\n", ThermalState::fair},
                                             {"90000\n", ThermalState::serious},
                                             {"101000\n", ThermalState::critical}}) {
        writeFile(zone + "/temp", temperature);
        EXPECT_EQ(hottestZone(folder.path()), state) << temperature;
    }
}
