// NumPy views over the library's shared frames.
#include "FrameArray.h"

#include <cstring>

namespace py = pybind11;

namespace zdl::python {

namespace {

void makeReadOnly(py::array& a) { a.attr("flags").attr("writeable") = false; }

}  // namespace

py::array frameArray(const analysis::SharedFrame& frame) {
  // The capsule owns one more reference to the frame and drops it when the
  // last array over it goes.
  auto* owner = new analysis::SharedFrame(frame);
  py::capsule base(owner, [](void* p) { delete static_cast<analysis::SharedFrame*>(p); });
  constexpr auto row = static_cast<py::ssize_t>(kFrameWidth * sizeof(std::uint16_t));
  py::array a(py::dtype::of<std::uint16_t>(), {kFrameHeight, kFrameWidth},
              {row, static_cast<py::ssize_t>(sizeof(std::uint16_t))}, frame.get(), base);
  makeReadOnly(a);
  return a;
}

py::array stackedFrames(const std::vector<analysis::SharedFrame>& frames) {
  // The copy is owned by a capsule, not by the array, so that NumPy refuses
  // to make it writeable again, as it does for the views.
  const std::size_t values = frames.size() * kFramePixels;
  auto* copy = new std::uint16_t[values > 0 ? values : 1];
  py::capsule base(copy, [](void* p) { delete[] static_cast<std::uint16_t*>(p); });
  {
    py::gil_scoped_release release;
    std::uint16_t* out = copy;
    for (const analysis::SharedFrame& f : frames) {
      std::memcpy(out, f.get(), kFramePixels * sizeof(std::uint16_t));
      out += kFramePixels;
    }
  }
  constexpr auto value = static_cast<py::ssize_t>(sizeof(std::uint16_t));
  py::array a(py::dtype::of<std::uint16_t>(),
              {static_cast<py::ssize_t>(frames.size()), py::ssize_t{kFrameHeight}, py::ssize_t{kFrameWidth}},
              {static_cast<py::ssize_t>(kFramePixels) * value, py::ssize_t{kFrameWidth} * value, value},
              copy, base);
  makeReadOnly(a);
  return a;
}

}  // namespace zdl::python
