// What the fuzzers of the network share. Their input is a series of packets, each after a 16-bit length.
#pragma once

#include "support/net_fixture.h"

#include <stdexcept>

std::vector<ByteSpan> SplitPackets(ByteSpan input);
Bytes JoinPackets(const std::vector<Bytes>& packets);

// The process's one fixture, brought back to having no connections and nothing kept.
NetFixture& FreshNetwork();
