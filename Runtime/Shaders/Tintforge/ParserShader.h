#pragma once
// The parse tree of one shader text: declared properties, subshaders with
// their passes, fallback and dependencies. It lives between parsing and
// conversion; the caller of the parse destroys it.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Shaders/Tintforge/ParserPass.h"

namespace Tintforge
{
enum ParserPropertyType
{
    kParserPropertyColor = 0,
    kParserPropertyVector = 1,
    kParserPropertyFloat = 2,
    kParserPropertyRange = 3,
    kParserPropertyTexture = 4,
};

enum ParserPropertyFlags
{
    kParserPropertyHideInInspector = 1,
    kParserPropertyPerRendererData = 2,
};

struct ParserProperty
{
    std::string name;
    std::string description;
    std::vector<std::string> attributes;
    int32_t type = kParserPropertyFloat;
    int32_t flags = 0;
    std::array<float, 4> defaultValue = {0.0f, 0.0f, 0.0f, 0.0f};
    std::string textureMatrix;
    std::string textureDefault;
    int32_t textureDimension = 5;
    int32_t texGenMode = 0;

    // "HideInInspector" and "PerRendererData" (any case) become flags; the rest are kept.
    void SetAttributes(const std::vector<std::string>& words);
};

struct ParserSubShader
{
    std::vector<std::unique_ptr<ParserBasePass>> passes;
    ShaderTagMap tags;
    int32_t lod = 0;
};

struct ParserShader
{
    std::vector<ParserProperty> properties;
    std::vector<std::unique_ptr<ParserSubShader>> subShaders;
    std::string name;
    std::string customEditorName;
    std::string fallbackName;
    std::vector<std::pair<std::string, std::string>> dependencies; // (dependency name, shader name)
    bool fallbackOff = false;
};
}
