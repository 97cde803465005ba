// A loaded measurement as a plain value: the header fields and records that
// `zdl info` reports, and every frame as a shared read-only buffer, so that a
// caller (the Python package) can hand frames out without copying them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/InfoReport.h"
#include "frame/Bildfeld.h"
#include "videorpt/TVideoHeader.h"
#include "videorpt/TVideoRptSet.h"
#include "videorpt/VideoDataRec.h"

namespace zdl::analysis {

// One whole frame (kFrameValues values, the first kFramePixels of them the
// 640 x 480 pixels, row by row from the top). Shared by everything that
// holds it and never written once loaded.
using SharedFrame = std::shared_ptr<const std::uint16_t[]>;

// What a pulse record holds beyond its row of `info.records`.
struct MeasurementRecord {
  SharedFrame f;        // F, taken before the pulse
  SharedFrame fmPrime;  // Fm', taken during the pulse
  // The stored Fm' correction per AOI slot (-1 for none); the AOI analysis
  // adds it to Fm'.
  V_Darray fmPrimeCorrection{};
};

struct Measurement {
  InfoReport info;  // version, frame variant, header fields and records
  SharedFrame fo;
  SharedFrame fm;
  SharedFrame nir;
  SharedFrame red;
  std::vector<MeasurementRecord> records;  // record n at index n - 1, as info.records
};

// Loads the file at path (FileError when it names no file, or the system's
// failures) and returns its value. Every frame is present.
Measurement readMeasurement(const std::string& path);

// The frames in page order of the converter's TIFF: Fo, Fm, near-infrared,
// red, then F and Fm' of each record.
std::vector<SharedFrame> pageFrames(const Measurement& m);

// The label of each page in that order: "Fo", "Fm", "NIR", "Red", then
// "F <n>" and "Fm' <n>" for record n.
std::vector<std::string> pageLabels(const Measurement& m);

// Builds the model from the value as the loader would: the header gets the
// frames (shared, not copied) and the settings with their intensity factors,
// then a new set is started on it and every record is appended, so that the
// set computes each record for the AOIs and settings it already holds. The
// model only reads the frames on this path (AOI means and masks).
void loadMeasurementValue(const Measurement& m, TVideoHeader& header, TVideoRptSet& set);

}  // namespace zdl::analysis
