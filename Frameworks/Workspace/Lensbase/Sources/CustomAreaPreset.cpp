/*
 * Supplies the built-in sizes, grouped into ratios and phones, and their menu titles.
 */
#include "CustomAreaPreset.h"

namespace lumagrid {

QList<CustomAreaPreset> CustomAreaPreset::aspectRatios()
{
    // Names must stay unique across both lists, because the picker model looks a preset up by name
    // and takes the first match.
    return {
        {"16:9", {1600, 900}, Group::aspectRatio}, {"9:16", {900, 1600}, Group::aspectRatio},
        {"4:3", {1200, 900}, Group::aspectRatio},  {"1:1", {1000, 1000}, Group::aspectRatio},
        {"3:2", {1500, 1000}, Group::aspectRatio},
    };
}

QList<CustomAreaPreset> CustomAreaPreset::phones()
{
    return {
        {"iPhone 17 Pro", {402, 874}, Group::phone},
        {"iPhone 17 Pro Max", {440, 956}, Group::phone},
        {"Galaxy S25", {360, 780}, Group::phone},
        {"Pixel 9", {360, 808}, Group::phone},
    };
}

QString CustomAreaPreset::title() const
{
    // The ratio 16:9 reads "16:9 (1600x900)".
    return group == Group::phone ? name : QString("%1 (%2x%3)").arg(name).arg(size.width()).arg(size.height());
}

} // namespace lumagrid
