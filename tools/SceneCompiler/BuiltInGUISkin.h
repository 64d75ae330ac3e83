#pragma once
// The immediate-mode GUI's built-in skin goes into the default resources file at the built-in
// resource table's local IDs: the skin asset (a script object of the engine's GUISkin class, 11000,
// with its twenty styles and no font of its own), its script (12001) and its 26 textures (11001 to
// 11026), small opaque images of one colour each, so that frames drawn with it can be worked out by
// hand.

struct SceneValue;

// Adds them to a described "defaultResources" section that has no object at the skin's local ID.
// A script already given at 12001 is the skin's script. Does nothing in a program without the
// texture, script and behaviour classes or without the engine's GUISkin script class.
void AddBuiltInGUISkin(SceneValue& root);

// The flat colour (red, green, blue; alpha is 255) of the built-in skin's texture at a local ID.
bool GetBuiltInGUISkinTextureColor(int localID, unsigned char rgb[3]);
