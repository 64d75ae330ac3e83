#pragma once
// The description's form of an atlas drawn from SVG drawings, rasterised by tools/SvgAtlas when
// the data folder is compiled: {"svgAtlas": atlas, "output": what} anywhere a value is given is
// replaced by the atlas's "image" (its premultiplied RGBA bytes as hexadecimal digits, the bottom
// row first, for a Texture2D's "image data"), its "sprites" table or its "uvs" table (texts, for
// the sprite atlas's two text assets). The atlas: "width", "height", "padding" (default 2) and
// "sprites", each {"id", "name" (default the ID), "note", "svg" (the drawing's text, usually
// {"textFile": path}), "size": [w, h] (pixels), "border" (default 0)}. Forms of one atlas share
// one rasterisation.
#include <string>

#include "tools/SceneCompiler/SceneValue.h"

// False with "source:line: message" for a malformed form or a drawing that cannot be rasterised.
bool ResolveSvgAtlases(SceneValue& root, const std::string& sourceName, std::string& error);
