// Every call that goes upward through the layers, in one place.
#include "host/host.h"

#include "core/hooks.h"

void Host_ConnectHooks() {}
