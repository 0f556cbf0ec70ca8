// Unseen volumes that act on whoever enters them.
#pragma once

#include "sample/logic/common.h"

namespace sample::logic {

void DefineTriggers(Program& program);

} // namespace sample::logic
