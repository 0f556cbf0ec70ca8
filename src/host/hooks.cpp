// Every call that goes upward through the layers, in one place.
#include "host/host.h"

#include "core/hooks.h"
#include "renderer/sky.h"
#include "resources/hooks.h"

void Host_ConnectHooks() {
    resource_hooks.clear_sky_box = [] { R_SelectSkyBox(""); };
    resource_hooks.select_sky_box = R_SelectSkyBox;
    resource_hooks.upload_sky_layers = R_UploadSkyLayers;
}
