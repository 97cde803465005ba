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
  py::array_t<std::uint16_t> a({static_cast<py::ssize_t>(frames.size()),
                                static_cast<py::ssize_t>(kFrameHeight),
                                static_cast<py::ssize_t>(kFrameWidth)});
  std::uint16_t* out = a.mutable_data();
  {
    py::gil_scoped_release release;
    for (const analysis::SharedFrame& f : frames) {
      std::memcpy(out, f.get(), kFramePixels * sizeof(std::uint16_t));
      out += kFramePixels;
    }
  }
  py::array result = std::move(a);
  makeReadOnly(result);
  return result;
}

}  // namespace zdl::python
