// The key sets of the status panel and the status module's start-up.
#pragma once

#include <bitset>
#include <cstddef>

namespace zdl {

// A set of codes 0..255.
using KeySet = std::bitset<256>;

// Character codes the status panel answers to; built by initStatusModule.
extern KeySet StatusKeys;
// Keyboard scan codes of the function keys; owned by the keyboard side,
// filled by initStatusModule.
extern KeySet FunctionKeys;

// Start-up of the status module: reserves its 50 blocks of 142 bytes (kept
// until the process ends), builds StatusKeys from the hot keys of StatusPanel
// entries 1..23 plus "EJVQWX/", and sets FunctionKeys to F1..F9, Shift+F1 and
// Shift+F10.
void initStatusModule();

// Number of blocks the status module holds (50 after its start-up).
std::size_t reservedStatusBlocks();

}  // namespace zdl
