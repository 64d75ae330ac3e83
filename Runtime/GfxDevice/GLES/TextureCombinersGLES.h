#pragma once
// The fixed-function texture stages of one pass, as the OpenGL ES devices keep
// them between CreateTextureCombiners and DeleteTextureCombiners.

#include <vector>

#include "Runtime/Shaders/ParserTextureStage.h"

class TextureCombiners
{
public:
    int count = 0;
    std::vector<Tintforge::ParserTextureStage> stages;
};
