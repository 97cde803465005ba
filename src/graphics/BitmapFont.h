// The small built-in bitmap font of the canvas: 5 x 7 glyphs in 6 x 9 cells.
#pragma once

#include <array>
#include <cstdint>

namespace zdl {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;
// A character cell: one blank column on the left and one blank row above and
// below the glyph, so text written with its top left on a pixel never covers it.
inline constexpr int kCellWidth = 6;
inline constexpr int kCellHeight = 9;

// Rows of a glyph, top first; bit 4 is the leftmost column.
using Glyph = std::array<std::uint8_t, kGlyphHeight>;

// The glyph of a UTF-16 code unit: digits, upper-case letters, space and
// . , - + : / ( ) ' = % _ ; every other character gets a hollow box. Lower-case
// letters are drawn as upper case, or with lower-case glyphs of their own
// when lowerCase is true.
const Glyph& glyphFor(char16_t c, bool lowerCase = false);

}  // namespace zdl
