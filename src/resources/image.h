// Image files: the search for one by name, the readers, and the way from a name to a GL texture.
#pragma once

#include "resources/pixels.h"

#include <optional>
#include <string>

struct ImageOptions {
    bool mipmap = false;
    bool complain = false; // print a line when there is no such image
};

// Looks for the name without its extension, as TGA, JPEG, PCX and PNG, in gl_themefolder and then by itself. The first
// file found decides: a damaged one gives a console line and no image, and a .png that does not begin as a PNG gives
// no image and no line.
std::optional<TexelImage> Image_FindAndLoad(std::string_view name, bool complain = false);

// The GL texture of that image; 0 when there is none, and always on a dedicated server.
int GL_TextureFromImageFile(std::string_view name, ImageOptions options = {});

// Each reader takes a whole file and its name for messages. A file that it cannot decode gives nothing, except that
// a TGA of an unsupported kind is a Host_Error.
std::optional<TexelImage> LoadTGA(ByteSpan file, const std::string& name);
std::optional<TexelImage> Image_ReadPCX(ByteSpan file, const std::string& name);
std::optional<TexelImage> Image_ReadJPEG(ByteSpan file, const std::string& name);
std::optional<TexelImage> Image_ReadPNG(ByteSpan file, const std::string& name);
