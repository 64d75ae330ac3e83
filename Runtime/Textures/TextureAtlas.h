#pragma once
// Packing several 2D textures into one atlas texture.

struct Rectf;
class Texture2D;

// Places every distinct texture into the atlas (at most maxSize wide and high, and
// no larger than the device allows), copies their pixels and mip levels, and writes
// for each input the rectangle it occupies in normalised texture coordinates
// (null inputs get an empty rectangle at 0, 0). With upload set the atlas's mip
// maps are rebuilt and it is handed to the device; markNoLongerReadable then drops
// its pixels afterwards. False when the textures cannot be placed: the atlas is not
// uploaded and the rectangles of non-null inputs are left as they were.
bool PackTextureAtlas(Texture2D* atlas, int maxSize, int count, Texture2D* const* textures, Rectf* outRects,
                      int padding, bool upload, bool markNoLongerReadable);

// The packing proper, for distinct non-null textures; options are passed to the
// atlas's InitTexture (the mip-map bit is added when any texture has mip maps).
bool PackUniqueTexturesIntoAtlas(Texture2D* atlas, int maxSize, int count, Texture2D* const* textures, Rectf* outRects,
                                 int padding, int initOptions);
