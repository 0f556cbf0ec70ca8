// Brushes that move. A door, a lift and a button all go out from where they rest, wait, and come back.
#pragma once

#include "sample/logic/common.h"

namespace sample::logic {

void DefineMovers(Program& program);

} // namespace sample::logic
