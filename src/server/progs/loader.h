// Reading a program file.
#pragma once

#include "core/bytes.h"

// Fills the program's tables, which must be empty, and the globals block. An unknown checksum is fatal; whatever could
// lead the interpreter outside its tables throws DamagedData.
void PR_ReadProgram(ByteSpan file);
