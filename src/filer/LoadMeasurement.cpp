// Opening, inflating and reading one measurement file.
#include "filer/LoadMeasurement.h"

#include <memory>

#include "filer/Preamble.h"
#include "platform/Console.h"
#include "platform/File.h"
#include "runtime/Path.h"
#include "stream/FileStream.h"
#include "stream/InflateStream.h"

namespace zdl {

namespace {

// Names the header after the file and marks the set stored when the load
// ends, normally or through a failure.
class LoadEpilogue {
 public:
  LoadEpilogue(const std::string& path, TVideoHeader& header, TVideoRptSet& set)
      : path_(path), header_(header), set_(set) {}
  ~LoadEpilogue() {
    header_.set_Fname(fromUtf8(directoryPart(path_)), fromUtf8(bareName(path_)));
    set_.isStored();
  }
  LoadEpilogue(const LoadEpilogue&) = delete;
  LoadEpilogue& operator=(const LoadEpilogue&) = delete;

 private:
  const std::string& path_;
  TVideoHeader& header_;
  TVideoRptSet& set_;
};

}  // namespace

bool isSixteenBitFile(const std::string& path) {
  std::string ext = extensionOf(path);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext == ".xzdl";
}

void loadMeasurementStream(Stream& inflated, bool sixteenBit, TVideoHeader& header,
                           TVideoRptSet& set) {
  const std::int32_t version = ReadPreamble(inflated);
  if (sixteenBit) header.loadFromStream(inflated);
  else header.loadFromStream8(inflated);

  // The count is taken before newSet, which sets the header's Anz to 0.
  const std::int32_t n = header.Anz;
  set.newSet(&header, TsetTyp::OfflineSet, false);
  for (std::int32_t i = 0; i < n; ++i) {
    if (version < kFirstESPVersion) {
      auto rec = std::make_shared<TVideoFldat_old>();
      rec->loadFromStream(inflated);
      set.append(rec);
    } else {
      auto rec = std::make_shared<TVideoFldat_eSP>();
      if (sixteenBit) rec->loadFromStream(inflated);
      else rec->loadFromStream8(inflated);
      set.append(rec);
    }
  }
}

bool LoadMeasurement(const std::string& path, TVideoHeader& header, TVideoRptSet& set) {
  if (!fileExists(path)) {
    writeLine("Sorry, this file cannot be found.");
    return false;
  }
  FileStream file(path, File::Mode::Read);
  // From here on the file counts as loaded from, whatever happens next.
  LoadEpilogue epilogue(path, header, set);
  InflateStream inflated(file);
  loadMeasurementStream(inflated, isSixteenBitFile(path), header, set);
  return true;
}

}  // namespace zdl
