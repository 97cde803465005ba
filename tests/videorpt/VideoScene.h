// Shared pieces of the imaging set tests: the pixel scale of a running
// system, uniform and split frames, rectangle AOIs and failure texts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "frame/Bildfeld.h"
#include "frame/PixelScale.h"
#include "runtime/Exception.h"
#include "range/TRectangleBereich.h"
#include "support/Failure.h"

namespace zdl::test {

// The pixel scale as start-up leaves it (1023, shift 2, 307,200 pixels),
// restored afterwards for the other tests.
class PixelScaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedMax_ = MaxPixelValue;
    savedShift_ = ValueShift;
    savedCount_ = PixelCount;
    initPixelScale();
    setFramePixelCount();
  }
  void TearDown() override {
    MaxPixelValue = savedMax_;
    ValueShift = savedShift_;
    PixelCount = savedCount_;
  }

 private:
  std::int32_t savedMax_ = 0;
  std::int32_t savedShift_ = 0;
  std::uint32_t savedCount_ = 0;
};

// A frame whose 640 x 480 pixels all hold v.
inline pbildfeld uniformFrame(std::uint16_t v) {
  pbildfeld f = newBildfeld();
  for (std::size_t i = 0; i < kFramePixels; ++i) f[i] = v;
  return f;
}

// A frame holding left in columns 0..319 and right in columns 320..639.
inline pbildfeld splitFrame(std::uint16_t left, std::uint16_t right) {
  pbildfeld f = newBildfeld();
  for (std::size_t i = 0; i < kFramePixels; ++i) f[i] = (i % kFrameWidth) < 320 ? left : right;
  return f;
}

// A rectangle AOI with both corners inclusive.
inline std::unique_ptr<TBereich> rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                           std::int32_t y2) {
  auto r = std::make_unique<TRectangleBereich>();
  r->addPoint(x1, y1);
  r->addPoint(x2, y2);
  return r;
}

}  // namespace zdl::test
