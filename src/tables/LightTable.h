// The process-wide light-curve table.
#pragma once

#include "tables/TKalvoLight_Table.h"

namespace zdl {

// The one TKalvoLight_Table of the process; its Model stays 0.
extern TKalvoLight_Table LightTable;

// Exit step of the light-curve table module: releases the table's strings.
void releaseLightTable();

}  // namespace zdl
