// What a fuzz target defines. fuzzer.cpp turns these three into a libFuzzer program.
#pragma once

#include "core/bytes.h"

#include <vector>

// Brings up whatever the target needs, once.
void Fuzz_Setup();

// Valid inputs to start from. They are written to the folder that ZELVO_FUZZ_SEEDS names, if it is set.
std::vector<Bytes> Fuzz_Seeds();

// Feeds one input. It catches the engine errors that damaged input may raise; any other exception is a finding.
void Fuzz_One(ByteSpan input);
