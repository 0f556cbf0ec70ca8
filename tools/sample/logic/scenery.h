// What is there only to be seen and heard.
#pragma once

#include "sample/logic/common.h"

namespace sample::logic {

void DefineScenery(Program& program);

} // namespace sample::logic
