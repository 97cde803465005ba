// The kind of a measurement set: recorded online or loaded offline.
#pragma once

#include <cstdint>

namespace zdl {

enum class TsetTyp : std::uint8_t {
  OnlineSet = 0,
  OfflineSet = 1,
};

}  // namespace zdl
