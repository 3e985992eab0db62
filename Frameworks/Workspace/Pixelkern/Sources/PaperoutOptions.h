/*
 * Holds the page options of a PDF export, whose defaults suit a document: landscape A4 with a
 * cover and numbering. A capture session starts from capture instead, which switches these extras
 * off and takes the paper from the image.
 */
#pragma once

#include <Storage/JsonFields.h>
#include <Storage/RawValues.h>

namespace lumagrid {

/// The page options of a PDF export.
struct PaperoutOptions {
    // image is a valid paper but is left out of documentChoices, so a choice limited to that list
    // cannot reach it.
    enum class Paper { image, a4, letter };
    enum class Descriptions { beforeImage, afterImage, hidden };
    enum class ImageSize { fitWithoutEnlarging, fitToPage };
    // jpegQuality looks its number up by this order, so a new enumerator needs an entry there as
    // well as a text below.
    enum class ImageQuality { high, balanced, compact };

    /// The papers offered for a document.
    static constexpr std::array documentChoices{Paper::a4, Paper::letter};

    Paper paper = Paper::a4;
    bool landscape = true;
    bool cover = true;
    bool pageNumbers = true;
    bool stepNumbers = true;
    double margin = 36;
    Descriptions descriptions = Descriptions::beforeImage;
    ImageSize imageSize = ImageSize::fitWithoutEnlarging;
    ImageQuality imageQuality = ImageQuality::high;

    /// The options for a capture session: bare pages as large as their images.
    static PaperoutOptions capture();
    // The count is not checked: 1 gives "1 step", while 0 and -1 are printed as they are with
    // "steps".
    QString summary(qint64 steps) const;

    bool operator==(const PaperoutOptions&) const = default;
};

int jpegQuality(PaperoutOptions::ImageQuality quality);

// The paper's text is used twice, as the stored value and as a part of the summary, so rewording
// it affects both.
template <> inline constexpr auto rawValues<PaperoutOptions::Paper> = std::array{"Image size", "A4", "Letter"};
template <>
inline constexpr auto rawValues<PaperoutOptions::Descriptions> = std::array{"Before image", "After image", "Hidden"};
template <>
inline constexpr auto rawValues<PaperoutOptions::ImageSize> = std::array{"Fit without enlarging", "Fit to page"};
template <>
inline constexpr auto rawValues<PaperoutOptions::ImageQuality> = std::array{"High quality", "Balanced", "Small file"};

template <>
inline constexpr auto json::fields<PaperoutOptions> =
    json::tolerant(field("paper", &PaperoutOptions::paper), field("landscape", &PaperoutOptions::landscape),
                   field("cover", &PaperoutOptions::cover), field("pageNumbers", &PaperoutOptions::pageNumbers),
                   field("stepNumbers", &PaperoutOptions::stepNumbers), field("margin", &PaperoutOptions::margin),
                   field("descriptions", &PaperoutOptions::descriptions),
                   field("imageSize", &PaperoutOptions::imageSize),
                   field("imageQuality", &PaperoutOptions::imageQuality));

} // namespace lumagrid
