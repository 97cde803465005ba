// The default step intensities of the light curve, one row per model group.
#pragma once

#include <array>
#include <cstdint>

namespace zdl {

// Row 0 serves every instrument model but 4, row 1 model 4.
inline constexpr std::array<std::array<std::int32_t, 21>, 2> DefaultIntens{{
    {0, 2, 4, 6, 8, 10, 11, 12, 13, 14, 15, 16, 15, 14, 13, 12, 11, 10, 8, 6, 4},
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
}};

}  // namespace zdl
