// Page assembly and conversion.
#include "tiffout/ConvertToTiff.h"

#include <exception>

#include "runtime/Checked.h"
#include "runtime/Exception.h"
#include "tiffout/TiffWriter.h"

namespace zdl {

std::string TiffOutputName(const std::string& path) {
  std::string name = path;
  if (const auto p = name.find(".zdl"); p != std::string::npos) name.erase(p);
  if (const auto p = name.find(".xzdl"); p != std::string::npos) name.erase(p);
  return name + ".tif";
}

void AppendFramePage(const pbildfeld& frame, TiffPageList& list) {
  const std::int32_t i =
      list.appendPage(TiffPage(kFrameWidth, kFrameHeight, frame, frame ? kFrameValues : 0));
  TIOParamsVals& p = list.params(i);
  p.fWidth = kFrameWidth;
  p.fHeight = kFrameHeight;
  p.fBitsPerSample = 16;
  p.fSamplesPerPixel = 1;
}

namespace {

void assemblePages(const TVideoHeader& header, const TVideoRptSet& set, TiffPageList& list) {
  AppendFramePage(header.FoFrame, list);
  AppendFramePage(header.FmFrame, list);
  AppendFramePage(header.IRFrame, list);
  AppendFramePage(header.RedFrame, list);
  for (std::int32_t i = 1; i <= header.Anz; ++i) {
    const TVideoFldat* rec = set.record(i);
    if (!rec) throwRangeError();  // the set holds fewer records than the header counts
    AppendFramePage(rec->data.FoStrFrame, list);
    AppendFramePage(rec->data.FmStrFrame, list);
  }
}

}  // namespace

void ConvertToTiff(const std::string& path, const TVideoHeader& header, const TVideoRptSet& set,
                   std::int32_t& ConvertedCount) {
  const std::string outputName = TiffOutputName(path);
  TiffPageList list;
  std::exception_ptr assemblyFailure;
  try {
    assemblePages(header, set, list);
  } catch (...) {
    // The pages assembled so far are still saved; the failure goes on after.
    assemblyFailure = std::current_exception();
  }
  bool aborting = false;
  SaveToFileTIFF(list, outputName, false, aborting);
  // A short write is a failure, not a converted file.
  if (aborting) throw EWriteError(kWriteErrorText);
  ConvertedCount = checkedAdd(ConvertedCount, 1);
  if (assemblyFailure) std::rethrow_exception(assemblyFailure);
}

}  // namespace zdl
