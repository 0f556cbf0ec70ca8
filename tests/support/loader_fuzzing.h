// What the fuzz targets of the loaders share.
#pragma once

#include "core/error.h"
#include "support/core_fixture.h"

// Brought up on first use, with the model manager.
CoreFixture& Fuzz_Core();

// Loads the bytes as the first model of a new level, and follows every index and pointer that the engine trusts in a
// loaded model. Aborts when one is out of range, or when a refused file leaves something behind.
void Fuzz_LoadModel(ByteSpan file);

// Runs an action that may refuse its input with a fatal or a host error.
template <class Action>
void Fuzz_AllowRefusal(Action action) {
    try {
        action();
    } catch (const FatalError&) {
    } catch (const HostError&) {
    }
}
