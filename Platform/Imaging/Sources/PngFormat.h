#pragma once

#include <QByteArrayView>

/// What the PNG encoder and decoder both know of the file format.
namespace lumagrid::png {

inline constexpr QByteArrayView signature("\x89PNG\r\n\x1a\n", 8);

enum ColorType : uchar { rgb = 2, rgba = 6 };
enum Filter : uchar { sub = 1, up = 2 };

} // namespace lumagrid::png
