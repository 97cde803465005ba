// The plant detection: the three procedure references of the outside
// plant-detection library and the operation that runs it on a frame.
#pragma once

#include <cstdint>
#include <string>

#include "frame/Bildfeld.h"

namespace zdl {

// Opens the library's session; folder ends in "/", fileName is the file the
// library may write there. The result is not used.
using PlantDetectOpenProc = std::int32_t (*)(const char* folder, const char* fileName);
// Detects the plant in an 8-bit image of width x height bytes (rows of
// width), in place: pixels with a value of 1 or more are plant. The result
// and the result byte are not used.
using PlantDetectImageProc = std::int32_t (*)(std::uint8_t* image, std::int32_t width,
                                              std::int32_t height, std::int32_t mode,
                                              std::uint8_t& result);
// Ends the session opened by PlantDetectOpenProc.
using PlantDetectCloseProc = void (*)();

// The library's entry points. Nothing in this system assigns them; the
// program that ships the library does.
extern PlantDetectOpenProc plantDetectOpen;
extern PlantDetectImageProc plantDetectImage;
extern PlantDetectCloseProc plantDetectClose;

// The failure text of detectPlant while a reference is unassigned.
inline constexpr const char* kPlantDetectMissingText = "Plant detection library not loaded.";

// Runs the plant detection on the first 640 x 480 values of frame and writes
// its result back into them. folder is a directory prefix ending in a
// backslash or slash (the set passes ".\"); the file folder +
// "Plantdetect.txt" is deleted first, and the library gets the folder with
// forward slashes. While any of the three references is unassigned,
// EAbstractError kPlantDetectMissingText is raised before anything happens
// (instead of a call through a null reference); an absent frame raises
// ERangeError, also before anything happens. A frame value above 255 raises
// ERangeError; the session is closed on that path too.
void detectPlant(const pbildfeld& frame, const std::string& folder);

// path with every "\" replaced by "/".
std::string toForwardSlashes(std::string path);

}  // namespace zdl
