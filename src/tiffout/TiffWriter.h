// The multi-page TIFF writer: one page at a time into a stream, a page list
// into a stream, a page list into a file.
//
// Output: little-endian TIFF 6.0, uncompressed 16-bit BlackIsZero strips, one
// IFD per page. Every page is one block at the end of the file: its
// resolution values (fDpiX/1, fDpiY/1), its pixel rows, then its IFD with the
// entries sorted by tag; the previous page's next-IFD field is then patched to
// link the new IFD. Between pages the file is a complete TIFF.
//
// A short write does not raise a failure: the page stops where it fell short,
// without an IFD or link, and the outcome says so (SaveToStreamTIFF then sets
// the caller's abort flag, fAborting, and starts no further page), so the
// file keeps the pages completed before as a valid TIFF. Offsets are unsigned
// 32-bit: a page whose block would end past 4 GiB - 1 byte raises EWriteError
// before anything of it is written.
#pragma once

#include <cstdint>
#include <string>

#include "stream/Stream.h"
#include "tiffout/TIOParamsVals.h"
#include "tiffout/TiffChain.h"
#include "tiffout/TiffPage.h"
#include "tiffout/TiffPageList.h"

namespace zdl {

// What became of one page given to WriteTiffPage.
struct TiffPageOutcome {
  enum class Status {
    Written,     // complete and linked into the chain
    ShortWrite,  // a write or flush fell short: the page stopped there
    NotATiff,    // an append into a stream without "II" at the TIFF's start: nothing written
  };
  Status status = Status::Written;
  // The pages of the file with this one: 1 for a first page, the pages found
  // in the chain plus 1 for an appended page (also when the page stopped
  // short), 0 for NotATiff.
  std::int32_t pages = 0;

  bool aborted() const { return status != Status::Written; }
  bool operator==(const TiffPageOutcome&) const = default;
};

// Writes one page into stream, which must be readable and writable. The TIFF
// starts at the stream's current position P0 (offsets count from there).
// First normalises params (normaliseTiffParams). The page is written as what
// it is, 16-bit greyscale, whatever fBitsPerSample and fSamplesPerPixel say;
// fEXIF_HasEXIFData and fTIFF_ByteOrder are not consulted.
// append false: writes a new TIFF header at P0 and the page after it.
// append true: the stream must hold a TIFF at P0 ("II" first; otherwise
//   nothing is written and the outcome is NotATiff). The page goes to the end
//   of the stream and is linked into the chain before page number
//   params.fTIFF_ImageIndex, or at the end when there are that few pages.
// chain: when given and filled, it is used instead of reading the chain from
//   the stream; it is filled and kept up to date (see TiffChain), and emptied
//   after a short write. May be null.
// Any short write, or a flush that fails after the pixel data, the IFD or the
// link, ends the page with the outcome ShortWrite. Raised instead: a negative
// fTIFF_ImageIndex on append, ERangeError; a chain read from the stream that
// is cut short, EReadError "Stream-Lesefehler", one that runs in a circle,
// EReadError "TIFF IFD chain loops back on itself."; a page that would put
// the file past 4,294,967,295 bytes, EWriteError "TIFF file would exceed 4 GiB
// (4294967295 bytes), the limit of its 32-bit offsets." All of these before
// anything of the page is written.
TiffPageOutcome WriteTiffPage(Stream& stream, bool append, const TiffPage& page,
                              TIOParamsVals& params, TiffChain* chain = nullptr);

// Clears fAborting and writes the pages of list (all of them in list order, or
// with saveSelected only the selected ones) as one TIFF from the stream's
// current position. Sets each written page's fTIFF_ImageIndex to its number
// in the file. An empty list writes nothing. Sets fAborting at the first page
// that WriteTiffPage does not write and starts no further page. Failures that
// WriteTiffPage raises go to the caller.
void SaveToStreamTIFF(TiffPageList& list, Stream& stream, bool saveSelected, bool& fAborting);

// Clears fAborting, creates or replaces the file fileName (UTF-8 path) and
// saves list into it as SaveToStreamTIFF does; the file exists even when no
// page is written. The file is closed on every path; a failed final flush
// sets fAborting. A file that cannot be created raises EFCreateError
// "Datei "<full path>" kann nicht erstellt werden. <reason>".
void SaveToFileTIFF(TiffPageList& list, const std::string& fileName, bool saveSelected,
                    bool& fAborting);

}  // namespace zdl
