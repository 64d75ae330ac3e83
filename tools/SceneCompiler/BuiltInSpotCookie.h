#pragma once
// The render settings' default spot cookie, the built-in texture "Soft.psd", made here rather than
// read from an image file: a square Alpha8 image whose alpha falls smoothly from 255 at the centre
// to 0 at the inscribed circle and stays 0 outside it, clamped at its edges so that nothing outside
// the cone is lit.

#include <cstdint>
#include <vector>

struct SceneValue;

// Pixels a side of the cookie.
constexpr int kSpotCookieSize = 32;

// kSpotCookieSize² alpha values, rows from the bottom.
std::vector<uint8_t> MakeSpotCookieImage();

// When the description has default resources: the cookie at the built-in table's local ID 10001,
// unless an object of that local ID is described. Does nothing in a program without the texture class.
void AddBuiltInSpotCookie(SceneValue& root);
