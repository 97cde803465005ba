// Start-up of the status module: its reserved blocks and key sets.
#include "tables/StatusKeys.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "tables/StatusPanel.h"

namespace zdl {

KeySet StatusKeys;
KeySet FunctionKeys;

namespace {

constexpr std::size_t kBlockCount = 50;
constexpr std::size_t kBlockSize = 142;

// Nothing uses the blocks; they are held until the process ends.
std::vector<std::unique_ptr<std::uint8_t[]>>& statusBlocks() {
  static std::vector<std::unique_ptr<std::uint8_t[]>> blocks;
  return blocks;
}

}  // namespace

void initStatusModule() {
  auto& blocks = statusBlocks();
  for (std::size_t i = blocks.size(); i < kBlockCount; ++i)
    blocks.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(kBlockSize));

  StatusKeys.reset();
  for (std::size_t i = 1; i < StatusPanel.size(); ++i) {
    const char16_t key = StatusPanel[i].Taste;
    // A hot key outside the set's range cannot be a member.
    if (key != u'@' && key < StatusKeys.size()) StatusKeys.set(key);
  }
  for (char c : {'E', 'J', 'V', 'Q', 'W', 'X', '/'}) StatusKeys.set(static_cast<unsigned char>(c));

  FunctionKeys.reset();
  for (int code : {59, 60, 61, 62, 63, 64, 65, 66, 67, 84, 93}) FunctionKeys.set(code);
}

std::size_t reservedStatusBlocks() { return statusBlocks().size(); }

}  // namespace zdl
