#pragma once
// Loading a picture into a texture of a compressed format (10, 11 or 12) asks for it to be
// compressed again; any other format takes the picture as it is.
bool LoadImageAsksForCompression(int textureFormat);
