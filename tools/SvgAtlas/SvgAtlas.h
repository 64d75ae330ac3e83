#pragma once
// An atlas texture made from SVG drawings, with the two tables through which the game's sprite
// atlas finds its sprites: the sprite table (one row of 15 tab-separated fields a sprite: ID,
// quoted name, note, layout rectangle, offsets, pivot, quad size, aux and border) and the UV table
// (ID and UV rectangle). Each drawing is rasterised at its sprite's pixel size and placed in rows,
// in the order given, with its edge pixels repeated into the padding so that filtering never
// reaches a neighbour. The same drawings always give the same bytes.
#include <cstdint>
#include <string>
#include <vector>

struct SvgAtlasSprite
{
    std::string id;
    std::string name;
    std::string note;
    std::string svg;  // the drawing's text
    int width = 0;    // pixels of the sprite and of its quad
    int height = 0;
    int border = 0;   // UV inset in pixels of the sprite
};

struct SvgAtlasSpec
{
    int width = 0;
    int height = 0;
    int padding = 2;  // pixels between sprites and around the edge
    std::vector<SvgAtlasSprite> sprites;
};

struct SvgAtlasImage
{
    int width = 0;
    int height = 0;
    // Premultiplied RGBA, 4 bytes a pixel, the bottom row first (as textures store their rows).
    std::vector<uint8_t> rgba;
    std::string spriteTable;
    std::string uvTable;
};

// False with a message naming the sprite for a drawing that does not parse, a sprite without an ID
// or with one given twice, a size below 1 or above 4096 x 4096, or sprites that do not fit the
// atlas; false for an atlas above 16384 x 16384. Sizes are checked before any pixel is made.
bool BuildSvgAtlas(const SvgAtlasSpec& spec, SvgAtlasImage& atlas, std::string& error);
