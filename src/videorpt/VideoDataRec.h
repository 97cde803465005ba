// The per-record values of an imaging pulse record and the per-AOI array type.
#pragma once

#include <array>
#include <cstdint>

#include "frame/Bildfeld.h"

namespace zdl {

// One value per AOI slot, slots 0 to 100 (slot 100 is never computed).
using V_Darray = std::array<double, 101>;
inline constexpr int kAoiSlots = 101;

struct VideoDataRec {
  std::int32_t No = 0;
  std::int32_t PAR = 0;
  V_Darray FoStr{};
  V_Darray FmStr{};
  V_Darray FmStr_corr{};
  V_Darray calcFoStr{};
  V_Darray Yield{};
  V_Darray PS{};
  V_Darray NPQ{};
  V_Darray qN{};
  V_Darray qP{};
  V_Darray qL{};
  V_Darray Y_NPQ{};
  V_Darray Y_NO{};
  V_Darray Abs{};
  V_Darray Inh{};
  pbildfeld FoStrFrame;
  pbildfeld FmStrFrame;
  pbildfeld savedFoStrFrame;
  pbildfeld savedFmStrFrame;
  pbildfeld maskFrame;
};

}  // namespace zdl
