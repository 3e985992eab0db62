#pragma once

#include <Pixelkern/Mark.h>
#include <Stylekit/Thumbnail.h>

namespace lumagrid {

/// The thumbnail of a page's image file, seen through its crop.
struct PageThumbnail : Thumbnail {
    PageThumbnail(QString file, const std::optional<FrameCrop>& region, const RoundedBox& frame)
        : Thumbnail{.path = std::move(file), .box = frame}
    {
        if (region)
            crop = {region->x, region->y, region->width, region->height};
    }
};

} // namespace lumagrid
