// CRC-16/CCITT-FALSE: polynomial 0x1021, starting from 0xFFFF.
#pragma once

#include "core/bytes.h"

uint16_t Crc16_OfBuffer(ByteSpan bytes);
