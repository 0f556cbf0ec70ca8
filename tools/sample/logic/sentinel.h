// The sentinel: a clockwork guardian that waits, gives chase and strikes.
#pragma once

#include "sample/logic/common.h"

namespace sample::logic {

void DefineSentinel(Program& program);

} // namespace sample::logic
