// Writing the parameter maps of one measurement: float TIFF stacks,
// pictures, sheets, histogram charts and the histogram CSV, all committed
// together.
#include "batch/MapOutputs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "analysis/AoiArea.h"
#include "analysis/Histogram.h"
#include "analysis/MeasurementFile.h"
#include "analysis/TextFormat.h"
#include "batch/AtomicOutput.h"
#include "batch/FileConverter.h"
#include "batch/FrameQueue.h"
#include "filer/MeasurementReader.h"
#include "picture/HistogramChart.h"
#include "picture/MapPicture.h"
#include "picture/MapSheet.h"
#include "picture/PngEncoder.h"
#include "runtime/Checked.h"
#include "runtime/Exception.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "runtime/Path.h"
#include "tiffout/StackTiffWriter.h"

namespace zdl::batch {

using analysis::Aoi;
using analysis::Histogram;
using analysis::MapComputer;
using analysis::MapParameter;
using analysis::MapParameterInfo;
using analysis::MapRecord;
using analysis::MapRecordInput;

using analysis::kMapPixels;
using analysis::mapParameterInfo;

namespace {

constexpr const char* kInterruptedText = "interrupted; no output written";

// The whole text must be one number: empty text, trailing characters such as "1.5x", and
// infinities or NaN are all rejected. whole is used only in the message.
double parseNumber(std::string_view text, std::string_view whole) {
  const std::string s(text);
  char* end = nullptr;
  const double v = s.empty() ? 0.0 : std::strtod(s.c_str(), &end);
  if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v))
    throw analysis::OptionError("--range " + std::string(whole) + ": \"" + s + "\" is not a finite number");
  return v;
}

// Runs fn(0) .. fn(n - 1) on up to jobs threads.
template <typename Fn>
void forEachParallel(std::size_t n, int jobs, const Fn& fn) {
  // Uses min(n, max(jobs, 1)) threads. With one thread or fewer, fn runs in order on the calling
  // thread.
  const std::size_t threads = std::min<std::size_t>(n, static_cast<std::size_t>(std::max(jobs, 1)));
  if (threads <= 1) {
    for (std::size_t i = 0; i < n; ++i) fn(i);
    return;
  }
  std::mutex m;
  std::size_t next = 0;
  std::exception_ptr failure;
  auto worker = [&] {
    for (;;) {
      std::size_t i;
      {
        std::lock_guard<std::mutex> lock(m);
        // After the first failure, no new index is handed out. Calls already running still finish.
        if (next >= n || failure) return;
        i = next++;
      }
      try {
        fn(i);
      } catch (...) {
        std::lock_guard<std::mutex> lock(m);
        // Only the first exception is kept; it is rethrown once every thread has joined.
        if (!failure) failure = std::current_exception();
      }
    }
  };
  {
    std::vector<std::jthread> pool;
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
    // The calling thread works as one of the threads, so the pool starts one fewer.
    worker();
  }
  if (failure) std::rethrow_exception(failure);
}

std::string recordLabel(const MapRecord& r) {
  return "record " + std::to_string(r.record) + ", PAR " + std::to_string(r.par) + ", " + r.time;
}

std::string headerLabel(const MapRecord& h) { return "dark-adapted, " + h.time; }

// A page that is being rendered: the plane and what it is.
struct Page {
  MapParameter param;
  std::size_t paramIndex;
  const float* plane;
  std::int32_t record;  // 0: the header's page
  // The title is drawn on the page's picture and chart.
  std::string title;    // "Y(II)  record 2, PAR 600, 10:02:00"
};

// What rendering a page produced.
struct Rendered {
  std::vector<std::uint8_t> picture;
  std::vector<std::uint8_t> chart;
  std::vector<Histogram> histograms;
};

// The selected records' pages, one record at a time, in order.
class RecordFeed {
 public:
  virtual ~RecordFeed() = default;
  // Computes the next selected record's pages into planes and names it in
  // label; false after the last.
  virtual bool next(const MapComputer& computer, std::span<float* const> planes,
                    MapRecord& label) = 0;
};

// The records of a measurement loaded whole (the AOI analysis needed every
// record first).
class LoadedFeed : public RecordFeed {
 public:
  bool next(const MapComputer& computer, std::span<float* const> planes,
            MapRecord& label) override {
    // Walks every record the computer has loaded. The selection is applied by the computer, not
    // here.
    if (index_ >= computer.records().size()) return false;
    computer.computeRecord(index_, planes);
    label = computer.records()[index_++];
    return true;
  }

 private:
  std::size_t index_ = 0;
};

// The records of a file read as a stream: a reading thread inflates the
// frames ahead (a few buffers going round) while the pages of the record
// before are computed and written, so memory stays at a few frames whatever
// the record count.
class StreamedFeed : public RecordFeed {
 public:
  // reader stands after the header's frames.
  StreamedFeed(std::unique_ptr<MeasurementReader> reader, std::vector<std::int32_t> selected)
      : reader_(std::move(reader)), selected_(std::move(selected)), queue_(kQueueSlots),
        thread_([this] { read(); }) {}
  // Cancels first so that a reading thread blocked in acquire can end, then joins it before the
  // members it uses go away.
  ~StreamedFeed() override {
    queue_.cancel();
    thread_.join();
  }

  bool next(const MapComputer& computer, std::span<float* const> planes,
            MapRecord& label) override {
    for (;;) {
      FrameQueue::Frame f, fmp;
      // The end of the stream is also where a selected record the file lacks is detected.
      if (!queue_.take(f)) {
        checkSelection();
        return false;
      }
      const bool paired = queue_.take(fmp);
      // Holder returns both buffers on every way out of this iteration, including the continue and
      // any throw.
      Holder hold(queue_, f, paired ? &fmp : nullptr);
      // A record's F frame comes with its Fm' frame; the reader fails before
      // it delivers one without the other.
      if (!paired || f.tag.kind != FrameKind::F || fmp.tag.kind != FrameKind::FmPrime)
        throwRangeError();
      // The record's items were queued by the reading thread before its frame, so they are present
      // when the frame is taken.
      MapRecordInput input = itemsOf(f.tag.record);
      // Counts every record that passes, selected or not, for the check at the end.
      ++seen_;
      if (!isSelected(f.tag.record)) continue;
      input.F = f.pixels;
      input.Fmp = fmp.pixels;
      computer.computeRecord(input, planes);
      label = input.label;
      return true;
    }
  }

 private:
  // Six buffers, because a record is computed from two frames held at once while the reader fills
  // more.
  static constexpr std::size_t kQueueSlots = 6;

  // Gives taken buffers back on every way out.
  struct Holder {
    FrameQueue& queue;
    FrameQueue::Frame a;
    const FrameQueue::Frame* b;
    Holder(FrameQueue& q, const FrameQueue::Frame& first, const FrameQueue::Frame* second)
        : queue(q), a(first), b(second) {}
    ~Holder() {
      queue.release(a);
      if (b) queue.release(*b);
    }
  };

  void read() {
    try {
      for (;;) {
        std::size_t slot = 0;
        std::uint16_t* pixels = queue_.acquire(slot);
        if (!pixels) break;
        FrameTag tag;
        if (!reader_->next(pixels, tag)) {
          queue_.release({pixels, tag, slot});
          break;
        }
        if (tag.kind == FrameKind::F) {
          std::lock_guard<std::mutex> lock(itemsMutex_);
          // Pushed under the lock before the frame is pushed, since itemsOf reads the same deque
          // from the computing thread.
          items_.push_back(analysis::mapRecordInput(tag.record, *reader_->record()));
        }
        queue_.push({pixels, tag, slot});
      }
      queue_.close();
    } catch (...) {
      queue_.close(std::current_exception());
    }
  }

  MapRecordInput itemsOf(std::int32_t record) {
    std::lock_guard<std::mutex> lock(itemsMutex_);
    while (!items_.empty() && items_.front().label.record < record) items_.pop_front();
    if (items_.empty() || items_.front().label.record != record) throwRangeError();
    MapRecordInput in = items_.front();
    items_.pop_front();
    return in;
  }

  bool isSelected(std::int32_t record) const {
    // An empty selection means every record. binary_search requires selected_ to be sorted in
    // ascending order.
    return selected_.empty() || std::binary_search(selected_.begin(), selected_.end(), record);
  }

  // A selected record the file does not have is an option error, as with a
  // loaded file.
  void checkSelection() const {
    // Example: a file with 5 records and a selection containing 7 raises "no record 7 (the file
    // has 5)".
    for (std::int32_t r : selected_)
      if (r > seen_)
        throw analysis::OptionError("--records: no record " + std::to_string(r) +
                                    " (the file has " + std::to_string(seen_) + ")");
  }

  std::unique_ptr<MeasurementReader> reader_;
  std::vector<std::int32_t> selected_;
  FrameQueue queue_;
  std::mutex itemsMutex_;
  std::deque<MapRecordInput> items_;  // the items of the records read ahead
  std::int32_t seen_ = 0;
  std::thread thread_;
};

// Opens path as a stream and reads its header's four frames: into header's
// frames (with its date and time) when given, else they are passed over.
std::unique_ptr<MeasurementReader> openStream(const std::string& path, TVideoHeader* header) {
  auto reader = std::make_unique<MeasurementReader>(path);
  pbildfeld scratch;
  // Without a header, all four frames are read into one scratch buffer and thrown away.
  pbildfeld* frames[4] = {&scratch, &scratch, &scratch, &scratch};
  if (header) {
    header->Date = reader->header().Date;
    header->Time = reader->header().Time;
    frames[0] = &header->FoFrame;
    frames[1] = &header->FmFrame;
    frames[2] = &header->IRFrame;
    frames[3] = &header->RedFrame;
  }
  for (pbildfeld* f : frames) {
    // Header frames get a fresh buffer each. The scratch buffer is allocated only once, on the
    // first frame.
    if (!*f || header) *f = newBildfeld();
    FrameTag tag;
    // A file shorter than its four header frames cannot be read as a measurement.
    if (!reader->next(f->get(), tag)) throw EReadError(kReadErrorText);
  }
  return reader;
}

class MapWriter {
 public:
  MapWriter(const std::string& path, const MapOutputOptions& options, const MapOutputHooks& hooks)
      : path_(path), options_(options), hooks_(hooks) {
    // The options and the file are checked before any output is created.
    analysis::checkMapOptions(options.maps);
    analysis::requireFile(path);
    // Streaming is used only when no analysis needs every record in advance. Otherwise MapComputer
    // loads the whole measurement.
    streamed_ = !MapComputer::needsAnalysis(options.maps);
    if (streamed_) {
      TVideoHeader header;
      // The reader opened for the header is kept, so the first pass over the records continues it
      // instead of opening the file again.
      firstReader_ = openStream(path, &header);
      computer_ = std::make_unique<MapComputer>(header, firstReader_->headerFrameBits() == 16,
                                                options.maps);
    } else {
      computer_ = std::make_unique<MapComputer>(path, options.maps);
    }
    dir_ = options.outDir.empty() ? directoryPart(path) : options.outDir;
    // The directory gets a trailing separator. An empty directory stays empty, so the names stay
    // relative to the current directory.
    if (!dir_.empty() && dir_.back() != '/' && dir_.back() != '\\') dir_ += pathSeparator();
    stem_ = mapOutputStem(path);
    source_ = namePart(path);
    // Outlines are drawn only when AOIs or a grid were asked for. The histogram areas are made for
    // every AOI the computer has.
    const bool drawOutlines = !options.maps.analysis.aois.empty() || options.maps.analysis.grid;
    if (drawOutlines) outlined_ = computer_->aois();
    if (options.hist)
      for (const Aoi& a : computer_->aois()) areas_.push_back(analysis::aoiPixels(a));
  }

  std::vector<std::string> run();

 private:
  struct Param {
    MapParameter id;
    const MapParameterInfo* info;
    bool rangeKnown = false;
    ValueRange range;
    double plantMax = 0.0;
    // Two page buffers: one is written out while the next page is computed
    // into the other.
    std::vector<float> planes[2];
    std::unique_ptr<AtomicOutput> tiffFile;
    std::unique_ptr<StackTiffWriter> tiff;
    std::vector<std::string> labels;
    std::vector<picture::SheetPage> sheet;
  };

  bool needsRendering() const { return options_.png || options_.hist; }
  // Raising here lets every AtomicOutput be destroyed uncommitted, so no output and no temporary
  // file remains.
  void checkCancelled() const {
    if (hooks_.cancelled && hooks_.cancelled()) throw EInterrupted(kInterruptedText);
  }
  std::string name(const Param& p, const std::string& suffix) const {
    return dir_ + stem_ + "_" + p.info->fileName + suffix;
  }
  // The records of a pass: the first pass reads the stream opened for the
  // header; a second one opens the file anew.
  std::unique_ptr<RecordFeed> feed();
  void addFile(const std::string& finalPath, const std::vector<std::uint8_t>& bytes);
  void addPage(Param& p, int buffer, const std::string& label, const MapRecord* record);
  Rendered render(const Param& p, const Page& page) const;
  void renderAll(const std::vector<Page>& pages);
  std::string infoText(const Param& p) const;

  std::string path_;
  const MapOutputOptions& options_;
  const MapOutputHooks& hooks_;
  bool streamed_ = false;
  std::unique_ptr<MeasurementReader> firstReader_;
  std::unique_ptr<MapComputer> computer_;
  std::string dir_, stem_, source_;
  std::vector<Aoi> outlined_;
  std::vector<std::vector<std::uint8_t>> areas_;
  std::vector<Param> params_;
  std::vector<std::unique_ptr<AtomicOutput>> pending_;  // complete, waiting for the commit
  std::vector<Histogram> histograms_;
};

std::unique_ptr<RecordFeed> MapWriter::feed() {
  if (!streamed_) return std::make_unique<LoadedFeed>();
  std::unique_ptr<MeasurementReader> reader = std::move(firstReader_);
  // Any pass after the first opens the file anew and passes over its header frames.
  if (!reader) reader = openStream(path_, nullptr);
  return std::make_unique<StreamedFeed>(std::move(reader), options_.maps.records);
}

void MapWriter::addFile(const std::string& finalPath, const std::vector<std::uint8_t>& bytes) {
  auto out = std::make_unique<AtomicOutput>(finalPath);
  // Each small file is written and closed at once. It stays under its temporary name until run
  // commits everything together.
  out->writeBuffer(bytes.data(), bytes.size());
  out->finish();
  pending_.push_back(std::move(out));
}

void MapWriter::addPage(Param& p, int buffer, const std::string& label, const MapRecord* record) {
  const std::vector<float>& plane = p.planes[buffer];
  p.tiff->addPage(plane.data());
  p.labels.push_back(label);
  if (options_.sheet)
    p.sheet.push_back({picture::thumbnail(plane),
                       record ? std::to_string(record->record) + ", PAR " +
                                    std::to_string(record->par) + ", " + record->time
                              : label});
  // plantMax collects the largest value over all pages, and later gives the display range of
  // parameters without a fixed range.
  if (p.info->autoRange)
    for (float v : plane)
      if (v > p.plantMax) p.plantMax = v;  // NaN never compares greater
}

// Runs on the rendering threads, and only reads the parameter and the page.
Rendered MapWriter::render(const Param& p, const Page& page) const {
  Rendered out;
  const picture::ColorScale scale(options_.colormap, p.range.min, p.range.max);
  const std::span<const float> plane(page.plane, kMapPixels);
  if (options_.png)
    out.picture = picture::encodePng(picture::renderMapPicture(plane, scale, outlined_, page.title));
  if (options_.hist) {
    for (std::size_t k = 0; k < areas_.size(); ++k) {
      Histogram h;
      h.record = page.record;
      // Each AOI gets one histogram, numbered from 1 in the computer's AOI order.
      h.aoi = static_cast<std::int32_t>(k + 1);
      h.param = p.id;
      h.min = p.range.min;
      h.max = p.range.max;
      h.add(plane, areas_[k]);
      out.histograms.push_back(h);
    }
    // The chart needs the histograms, so it is drawn only when both pictures and histograms are
    // asked for.
    if (options_.png)
      out.chart = picture::encodePng(picture::renderHistogramChart(out.histograms, scale, page.title));
  }
  return out;
}

void MapWriter::renderAll(const std::vector<Page>& pages) {
  std::vector<Rendered> done(pages.size());
  const int jobs = computer_->options().jobs;
  forEachParallel(pages.size(), jobs > 0 ? jobs : static_cast<int>(std::thread::hardware_concurrency()),
                  [&](std::size_t i) { done[i] = render(params_[pages[i].paramIndex], pages[i]); });
  // Files and histograms are added on this thread, in page order, so pending_ and histograms_ are
  // never changed by two threads at once.
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const Param& p = params_[pages[i].paramIndex];
    // Record pages get the record number in their names, for example "_3.png" for record 3. The
    // header's page gets none.
    const std::string n = pages[i].record > 0 ? "_" + std::to_string(pages[i].record) : "";
    if (!done[i].picture.empty()) addFile(name(p, n + ".png"), done[i].picture);
    if (!done[i].chart.empty()) addFile(name(p, n + "_hist.png"), done[i].chart);
    for (Histogram& h : done[i].histograms) histograms_.push_back(h);
  }
}

std::string MapWriter::infoText(const Param& p) const {
  const analysis::MapOptions& o = computer_->options();
  std::string s = "zdl maps\nfile: " + source_ + "\nparameter: " + p.info->name;
  // Parameters not computed per record, plus F and Fmp, are marked as signal units, except FvFm.
  if (!p.info->perRecord || p.id == MapParameter::F || p.id == MapParameter::Fmp)
    if (p.id != MapParameter::FvFm) s += " (signal units)";
  s += "\npixels outside the plant: NaN\ndisplay range: " + analysis::formatG6(p.range.min) +
       " to " + analysis::formatG6(p.range.max);
  s += "\nsmooth: " + std::to_string(o.smooth);
  if (o.maskThreshold) s += "\nmask threshold: " + analysis::formatG6(*o.maskThreshold);
  if (o.analysis.spCorrection) s += "\nSP correction: on";
  if (o.analysis.etrFactor) s += "\nETR factor: " + analysis::formatG6(*o.analysis.etrFactor);
  // The reference AOI defaults to 1 when none was given.
  if (p.id == MapParameter::Inh) s += "\nreference AOI: " + std::to_string(o.analysis.ref.value_or(1));
  return s + "\n";
}

std::vector<std::string> MapWriter::run() {
  const std::vector<MapParameter>& ids = computer_->options().params;
  for (MapParameter id : ids) {
    Param p;
    p.id = id;
    p.info = &mapParameterInfo(id);
    // A range is known up front when the parameter has a fixed one or --range gives one. The
    // others get the provisional {0, 1} from mapRange and are set again after the first pass.
    p.rangeKnown = !p.info->autoRange;
    for (const MapRange& r : options_.ranges)
      if (r.param == id) p.rangeKnown = true;
    p.range = mapRange(id, options_.ranges, 0.0);
    p.planes[0].resize(kMapPixels);
    if (p.info->perRecord) p.planes[1].resize(kMapPixels);
    // Every TIFF is created before anything is computed, so an uncreatable output fails the file
    // early.
    p.tiffFile = std::make_unique<AtomicOutput>(name(p, ".tif"));
    p.tiff = std::make_unique<StackTiffWriter>(*p.tiffFile, StackFormat::ImageJ,
                                               StackCompression::None, 0, StackSamples::Float32);
    params_.push_back(std::move(p));
  }

  std::vector<float*> planes(params_.size(), nullptr);
  // Points the shared planes vector at the buffers of the parameters wanted and nulls the rest, so
  // the computer fills only those. For example, (true, true, 0) selects the per-record parameters
  // whose range is still unknown.
  auto planesFor = [&](bool perRecord, bool onlyUnknownRange, int buffer) {
    for (std::size_t k = 0; k < params_.size(); ++k) {
      Param& p = params_[k];
      const bool take = p.info->perRecord == perRecord && (!onlyUnknownRange || !p.rangeKnown);
      planes[k] = take ? p.planes[buffer].data() : nullptr;
    }
    return std::span<float* const>(planes);
  };
  // Takes only the parameters whose plane was just computed and whose range knowledge matches
  // wantKnown. So the first pass renders known ranges and the second pass renders the rest.
  auto pagesOf = [&](std::int32_t record, const std::string& label, bool wantKnown) {
    std::vector<Page> pages;
    for (std::size_t k = 0; k < params_.size(); ++k) {
      const Param& p = params_[k];
      if (!planes[k] || p.rangeKnown != wantKnown) continue;
      pages.push_back({p.id, k, planes[k], record, std::string(p.info->name) + "  " + label});
    }
    return pages;
  };

  // The header's page, then each record's: TIFF pages, thumbnails, and the
  // pictures of every parameter whose range is known already.
  const MapRecord header = computer_->header();
  // The header's page comes from the parameters not computed per record, into buffer 0.
  computer_->computeHeader(planesFor(false, false, 0));
  for (std::size_t k = 0; k < params_.size(); ++k)
    if (planes[k]) addPage(params_[k], 0, headerLabel(header), nullptr);
  if (needsRendering()) renderAll(pagesOf(0, headerLabel(header), true));
  std::int32_t records = 0;
  {
    // Writing record r's pages (a copy into the system's cache, a third of
    // the time) runs while record r + 1 is computed into the other buffer.
    std::unique_ptr<RecordFeed> records1 = feed();
    std::future<void> writing;
    std::shared_ptr<MapRecord> label;
    // The buffer alternates between 0 and 1: record r + 1 is computed into one buffer while record
    // r is written from the other.
    for (int buffer = 0;; buffer ^= 1) {
      checkCancelled();
      auto next = std::make_shared<MapRecord>();
      if (!records1->next(*computer_, planesFor(true, false, buffer), *next)) break;
      ++records;
      if (needsRendering()) renderAll(pagesOf(next->record, recordLabel(*next), true));
      // Waits for the previous record's writing, and rethrows its failure, before this buffer's
      // pages are handed over. So the next computation into the other buffer never overlaps its
      // own write.
      if (writing.valid()) writing.get();
      label = next;
      // label is shared with the task, which keeps the record alive after the loop has moved on.
      writing = std::async(std::launch::async, [this, buffer, label] {
        for (Param& p : params_)
          if (p.info->perRecord) addPage(p, buffer, recordLabel(*label), label.get());
      });
    }
    // The last record's writing ends before the feed is destroyed. If the loop throws instead, the
    // std::async future's destructor still waits for the task.
    if (writing.valid()) writing.get();
  }

  // ETR and PS: their range is known now; their pictures take a second pass.
  bool secondPass = false;
  for (Param& p : params_) {
    if (p.rangeKnown) continue;
    // With the maximum known, an automatic range becomes {0, plantMax}, or {0, 1} when no plant
    // value exceeded 0.
    p.range = mapRange(p.id, options_.ranges, p.plantMax);
    secondPass = secondPass || (p.info->perRecord && records > 0);
  }
  if (secondPass && needsRendering()) {
    std::unique_ptr<RecordFeed> records2 = feed();
    MapRecord label;
    for (;;) {
      checkCancelled();
      // A single buffer is enough here because nothing is written in the background. Only the
      // per-record parameters whose range was unknown are recomputed.
      if (!records2->next(*computer_, planesFor(true, true, 0), label)) break;
      renderAll(pagesOf(label.record, recordLabel(label), false));
    }
  }
  checkCancelled();

  // A parameter of the records has no pages when there are no records: it
  // gets no files (its temporary file goes).
  auto written = [&](const Param& p) { return !p.info->perRecord || records > 0; };
  for (Param& p : params_) {
    if (!written(p)) continue;
    StackMetadata meta;
    meta.labels = p.labels;
    meta.info = infoText(p);
    meta.displayMin = p.range.min;
    meta.displayMax = p.range.max;
    // The TIFF's metadata goes in before its file is closed; the file stays under its temporary
    // name.
    p.tiff->finish(meta);
    p.tiffFile->finish();
    if (options_.sheet) {
      const picture::ColorScale scale(options_.colormap, p.range.min, p.range.max);
      addFile(name(p, "_sheet.png"),
              picture::encodePng(picture::renderSheet(p.sheet, scale, stem_ + "  " + p.info->name)));
    }
  }
  if (options_.hist) {
    // Histograms are ordered by record, then AOI, then the parameter's position in the requested
    // list. The sort is stable.
    std::stable_sort(histograms_.begin(), histograms_.end(), [&](const Histogram& a, const Histogram& b) {
      if (a.record != b.record) return a.record < b.record;
      if (a.aoi != b.aoi) return a.aoi < b.aoi;
      auto index = [&](MapParameter m) { return std::find(ids.begin(), ids.end(), m) - ids.begin(); };
      return index(a.param) < index(b.param);
    });
    std::string csv = analysis::histogramCsvHeader();
    for (const Histogram& h : histograms_) csv += analysis::histogramCsvRows(h);
    addFile(dir_ + stem_ + "_hist.csv", std::vector<std::uint8_t>(csv.begin(), csv.end()));
  }

  // Everything is complete: the names go in place, the TIFFs first. A name
  // held by a directory would stop the renames halfway, so it is refused
  // before the first one.
  checkCancelled();
  std::vector<const AtomicOutput*> all;
  for (const Param& p : params_)
    if (written(p)) all.push_back(p.tiffFile.get());
  for (const std::unique_ptr<AtomicOutput>& out : pending_) all.push_back(out.get());
  // Every final name is checked before the first rename, so a directory in the way leaves nothing
  // half committed.
  for (const AtomicOutput* out : all)
    if (entryKind(out->finalPath()) == EntryKind::Directory)
      throw EFCreateError("Datei \"" + fullPath(out->finalPath()) +
                          "\" kann nicht erstellt werden. Is a directory");
  std::vector<std::string> names;
  // The TIFFs are committed first, then the other files in the order they were added. The names
  // are returned in that same order.
  for (Param& p : params_) {
    if (!written(p)) continue;
    p.tiffFile->commit();
    names.push_back(name(p, ".tif"));
  }
  for (const std::unique_ptr<AtomicOutput>& out : pending_) {
    out->commit();
    names.push_back(out->finalPath());
  }
  return names;
}

}  // namespace

MapRange parseMapRange(std::string_view text) {
  const std::size_t eq = text.find('=');
  if (eq == std::string_view::npos)
    throw analysis::OptionError("--range " + std::string(text) + ": NAME=MIN:MAX expected");
  MapRange r;
  r.param = analysis::parseMapParameter(text.substr(0, eq));
  const std::string_view bounds = text.substr(eq + 1);
  // The colon that separates the bounds: a minus sign may start either.
  const std::size_t colon = bounds.find(':');
  if (colon == std::string_view::npos)
    throw analysis::OptionError("--range " + std::string(text) + ": NAME=MIN:MAX expected");
  r.min = parseNumber(bounds.substr(0, colon), text);
  r.max = parseNumber(bounds.substr(colon + 1), text);
  // Equal bounds are refused too, since the comparison is strict.
  if (!(r.min < r.max))
    throw analysis::OptionError("--range " + std::string(text) + ": MIN must lie below MAX");
  return r;
}

std::string mapOutputStem(const std::string& measurementPath) { return bareName(measurementPath); }

ValueRange mapRange(MapParameter param, const std::vector<MapRange>& ranges, double plantMax) {
  ValueRange out;
  bool given = false;
  // When several ranges name the same parameter, the last one wins.
  for (const MapRange& r : ranges)
    if (r.param == param) {
      out = {r.min, r.max};
      given = true;
    }
  if (given) return out;
  const MapParameterInfo& info = mapParameterInfo(param);
  // Used with plantMax 0 before the records are seen, which gives the provisional range {0, 1}.
  if (info.autoRange) return {0.0, plantMax > 0.0 ? plantMax : 1.0};
  return {info.rangeMin, info.rangeMax};
}

std::vector<std::string> writeMapOutputs(const std::string& path, const MapOutputOptions& options,
                                         const MapOutputHooks& hooks) {
  // The ranges are checked here again, so ranges built without parseMapRange are caught too. A NaN
  // bound fails the comparison.
  for (const MapRange& r : options.ranges)
    if (!(r.min < r.max) || !std::isfinite(r.min) || !std::isfinite(r.max))
      throw analysis::OptionError(std::string("--range ") + mapParameterInfo(r.param).name +
                        ": MIN must lie below MAX");
  MapWriter writer(path, options, hooks);
  return writer.run();
}

}  // namespace zdl::batch
