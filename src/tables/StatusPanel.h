// The process-wide status panel: 24 fixed entries.
#pragma once

#include <array>

#include "tables/Status.h"

namespace zdl {

using StatusPanelArray = std::array<Status, 24>;

// The panel's fixed content, as the process starts with it.
StatusPanelArray initialStatusPanel();

// Entries 0..23, holding initialStatusPanel() from the start of the process.
extern StatusPanelArray StatusPanel;

// Exit step of the status module: releases the Name strings of all entries.
void releaseStatusPanel();

}  // namespace zdl
