// Things to pick up.
#pragma once

#include "sample/logic/common.h"

namespace sample::logic {

void DefineItems(Program& program);

} // namespace sample::logic
