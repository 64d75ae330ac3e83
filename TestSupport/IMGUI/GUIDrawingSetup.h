#pragma once
// GUI drawing without the default resources file: the style drawing's clip materials replaced by
// one made from a plain one-pass shader, and static fonts whose glyphs are boxes.

class Font;
class Material;

// Registers the texture, shader, material, mesh and font classes (after the object model's) and
// runs the class callbacks.
void RegisterGUIDrawingClasses();
// Creates the material and hands it to the style drawing for backgrounds, images and text.
Material* InstallPlainGUIMaterials();
// Glyphs for the codes 32 to glyphCount - 1, each a box `advance` wide and `height` high; the
// codes below 32 have no width.
Font* MakeBoxGlyphFont(int glyphCount, float advance, float height, float lineSpacing);
