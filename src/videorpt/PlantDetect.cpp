// The plant detection through the outside library, and the mask source choice.
#include "videorpt/PlantDetect.h"

#include <algorithm>
#include <vector>

#include "runtime/Checked.h"
#include "runtime/Exception.h"
#include "platform/File.h"
#include "videorpt/FrameBytes.h"
#include "videorpt/RangeMaskType.h"

namespace zdl {

RangeMaskType RangeMaskMode = RangeMaskType::fromYield;

PlantDetectOpenProc plantDetectOpen = nullptr;
PlantDetectImageProc plantDetectImage = nullptr;
PlantDetectCloseProc plantDetectClose = nullptr;

namespace {

constexpr const char* kPlantDetectFile = "Plantdetect.txt";

// Closes the library's session when the detection leaves, failures included.
struct SessionGuard {
  ~SessionGuard() { plantDetectClose(); }
};

}  // namespace

std::string toForwardSlashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

void detectPlant(const pbildfeld& frame, const std::string& folder) {
  if (!plantDetectOpen || !plantDetectImage || !plantDetectClose)
    throw EAbstractError(kPlantDetectMissingText);
  if (!frame) throwRangeError();
  // The forward-slash form names the same file on Windows and is the only
  // form that names it on POSIX, where "\" is part of a file name.
  const std::string dir = toForwardSlashes(folder);
  const std::string file = dir + kPlantDetectFile;
  if (fileExists(file)) deleteFile(file);
  plantDetectOpen(dir.c_str(), kPlantDetectFile);
  SessionGuard session;
  std::vector<std::uint8_t> image(kFramePixels);
  frameToBytes(frame.get(), image.data());
  std::uint8_t result = 0;
  plantDetectImage(image.data(), kFrameWidth, kFrameHeight, 0, result);
  bytesToFrame(image.data(), frame.get());
}

}  // namespace zdl
