/*
 * Describes how a web page is captured, as plain public members that can hold any value until
 * validate is called. The delay is kept in seconds and passes through displayedDelay and
 * setDisplayedDelay when it is shown or edited.
 */
#pragma once

#include <Storage/JsonFields.h>
#include <Storage/RawValues.h>

#include <QSize>

namespace lumagrid {

/// How one web page is captured.
struct Netprefs {
    // viewport uses the position as an array index, so the order here, the sizes there and the
    // stored texts below must agree.
    enum class Device { desktop, tablet, mobile };
    enum class Wait { load, dom, idle };
    enum class Cookies { reject, minimal, hide, unchanged };
    // fileExtension indexes its array by this order.
    enum class Format { jpeg, png, webp };
    enum class DelayUnit { seconds, milliseconds };

    Device device = Device::desktop;
    bool fullPage = false;
    Wait wait = Wait::load;
    /// Seconds, whatever `delayUnit` says.
    double delay = 0;
    // Changing the unit leaves delay alone: 2.5 seconds is displayed as 2500 once this is
    // milliseconds.
    DelayUnit delayUnit = DelayUnit::seconds;
    Cookies cookies = Cookies::reject;
    Format format = Format::jpeg;
    qint64 quality = 80;
    bool blockAds = true;
    bool blockTrackers = true;

    // Throws at the first problem, looking at the delay before the quality, which must lie between
    // 1 and 100.
    void validate() const;
    /// The delay in `delayUnit`. Setting it keeps it within its limits.
    double displayedDelay() const;
    void setDisplayedDelay(double value);

    bool operator==(const Netprefs&) const = default;
};

/// The size at which a device shows pages, in points.
QSize viewport(Netprefs::Device device);
/// Without the full stop.
QString fileExtension(Netprefs::Format format);

// These labels are also the values that get stored, so rewording one changes what saved options
// have to match.
template <> inline constexpr auto rawValues<Netprefs::Device> = std::array{"Desktop", "Tablet", "Mobile"};
template <> inline constexpr auto rawValues<Netprefs::Wait> = std::array{"Load", "DOM content loaded", "Network idle"};
template <>
inline constexpr auto rawValues<Netprefs::Cookies> =
    std::array{"Reject banners", "Accept minimal", "Hide only", "Leave unchanged"};
template <> inline constexpr auto rawValues<Netprefs::Format> = std::array{"JPEG", "PNG", "WebP"};
template <> inline constexpr auto rawValues<Netprefs::DelayUnit> = std::array{"seconds", "milliseconds"};

template <>
inline constexpr auto json::fields<Netprefs> =
    json::tolerant(field("device", &Netprefs::device), field("fullPage", &Netprefs::fullPage),
                   field("wait", &Netprefs::wait), field("delay", &Netprefs::delay),
                   field("delayUnit", &Netprefs::delayUnit), field("cookies", &Netprefs::cookies),
                   field("format", &Netprefs::format), field("quality", &Netprefs::quality),
                   field("blockAds", &Netprefs::blockAds), field("blockTrackers", &Netprefs::blockTrackers));

} // namespace lumagrid
