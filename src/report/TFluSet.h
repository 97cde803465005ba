// TFluSet: the base class of a measurement set: its header (not owned), its
// markers (owned), its changed flag and its kind.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/DateTimeParse.h"
#include "runtime/UString.h"
#include "report/TMarker.h"
#include "report/THeader.h"
#include "report/TsetTyp.h"
#include "stream/Stream.h"

namespace zdl {

class TFluSet {
 public:
  // No header, no markers, data_changed false, SetTyp OnlineSet.
  TFluSet() = default;
  // Releases the markers; never the header.
  virtual ~TFluSet() = default;
  TFluSet(const TFluSet&) = delete;
  TFluSet& operator=(const TFluSet&) = delete;

  // Virtual operations, in slot order.

  // Header := Hdr (not owned; may be null); Hdr's Anz := 1 with keepFoFm,
  // else 0; SetTyp := TheSetTyp; data_changed := false; all markers freed.
  virtual void newSet(THeader* Hdr, TsetTyp TheSetTyp, bool keepFoFm);
  // No room for another record: false at this level.
  virtual bool full() const;
  // Seconds from the set's start to record i: 0 at this level.
  virtual double time(std::int32_t i) const;
  // The header's copyTo into Fset's header (skipped when either set has no
  // header), then Fset's data_changed and SetTyp := this set's. Markers and
  // records are not copied.
  virtual void copyTo(TFluSet& Fset) const;

  // The factor operations have no implementation here or in TFRptSet: a call
  // through a base reference fails with EAbstractError "Abstrakter Fehler",
  // whatever the set is. They are not virtual: the imaging set's operations
  // of the same names are separate ones, reached only through a TVideoRptSet
  // reference (a virtual here would make them overrides).
  void apply_Fs_Factor(double c);
  void apply_F_Factor(double c);

  // The header's reset(keepFoFm) when there is a header; data_changed := false.
  void reset(bool keepFoFm);
  THeader* get_Header() const { return Header; }
  // The header's Anz; 0 without a header.
  std::int32_t Anzahl() const;
  bool isOnlineSet() const { return SetTyp == TsetTyp::OnlineSet; }
  // data_changed, or the header's hasChanged.
  bool needsStoring() const;
  // data_changed := false and the header's isStored.
  void isStored();
  // DateTimeOf the header's Date and Time (ERangeError / EConvertError as
  // there). Without a header there is no start: 0.
  TDateTime getStartTS() const;

  // Appends M; the set takes ownership. A null M is ignored.
  void addMarker(std::unique_ptr<TMarker> M);
  // Appends a new marker at Pos with text S.
  void newMarker(double Pos, const UString& S);
  std::int32_t MarkCount() const { return static_cast<std::int32_t>(MarkerList.size()); }
  // The marker at index i (from 0), owned by the set. Outside the list:
  // EListError "Listenindex überschreitet das Maximum (i)".
  TMarker* UserMarker(std::int32_t i) const;
  // The first marker whose Position equals pos exactly, else the last marker.
  // An empty list: EListError "Listenindex überschreitet das Maximum (-1)".
  TMarker* findMarker(double pos) const;
  // Frees the last marker whose Position equals Pos exactly; none: no change.
  void removeMarker(double Pos);
  // Frees the last marker, when there is one.
  void deleteLastMArker();
  // Frees every marker.
  void clearMarker();
  // For each marker in order: string item "TMarker", float item Position
  // (vaExtended), string item Text. No count, no terminator.
  void saveMarkerToStream(Stream& Z) const;

  THeader* Header = nullptr;
  std::vector<std::unique_ptr<TMarker>> MarkerList;
  bool data_changed = false;
  TsetTyp SetTyp = TsetTyp::OnlineSet;
};

}  // namespace zdl
