// Raw frame blocks on a stream: 16-bit frames of 614,402 bytes and 8-bit
// frames of 307,201 bytes (307,200 pixel bytes and a pad byte).
#pragma once

#include "frame/Bildfeld.h"
#include "stream/Stream.h"

namespace zdl {

// Allocates frame when absent, then reads 307,201 little-endian 16-bit values
// into its start. A stream that ends inside the frame raises EReadError
// "Stream-Lesefehler" at once (a partly filled frame is never passed on).
void readFrame16(Stream& s, pbildfeld& frame);
// Allocates frame when absent, then reads 307,201 bytes and widens the first
// 307,200 into its values (value 307,200 is left as it was). EReadError as above.
void readFrame8(Stream& s, pbildfeld& frame);
// Writes the first 307,201 values of frame as 614,402 little-endian bytes; an
// absent frame is written as zeros. EWriteError on a short write.
void writeFrame16(Stream& s, const pbildfeld& frame);
// Reads one 16-bit frame block and puts its 307,200 pixel values (native
// byte order) into pixels; the pad value is read and dropped. EReadError as above.
void readFramePixels16(Stream& s, std::uint16_t* pixels);
// Reads one 8-bit frame block into scratch (kFrame8Bytes bytes) and widens its
// 307,200 pixel bytes into pixels. EReadError as above.
void readFramePixels8(Stream& s, std::uint16_t* pixels, std::uint8_t* scratch);
// Narrows the first 307,200 values into bytes and writes them and a pad byte
// 0; an absent frame is written as zeros. A value above 255 raises
// ERangeError before anything of the frame is written.
void writeFrame8(Stream& s, const pbildfeld& frame);

}  // namespace zdl
