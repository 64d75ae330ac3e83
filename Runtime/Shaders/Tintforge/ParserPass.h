#pragma once
// The three pass kinds of a parsed subshader: a normal pass with its state,
// texture stages and programs; a reference to another shader's pass; a grab
// pass.

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Shaders/ParserTextureStage.h"
#include "Runtime/Shaders/Tintforge/ParserPassState.h"
#include "Runtime/Shaders/Tintforge/ParserProgram.h"

namespace Tintforge
{
enum ParserPassKind
{
    kParserPassNormal = 0,
    kParserPassUse = 1,
    kParserPassGrab = 2,
};

class ParserBasePass
{
public:
    explicit ParserBasePass(int kind) : m_Kind(kind) {}
    virtual ~ParserBasePass() = default;
    ParserBasePass(const ParserBasePass&) = delete;
    ParserBasePass& operator=(const ParserBasePass&) = delete;

    int GetKind() const { return m_Kind; }

private:
    int m_Kind;
};

class ParserPass : public ParserBasePass
{
public:
    explicit ParserPass(const ParserPassState& state) : ParserBasePass(kParserPassNormal), state(state) {}

    ParserPassState state;
    std::vector<ParserTextureStage> textureStages;
    std::unique_ptr<ParserProgram> programs[kProgramTypeCount];
};

class ParserUsePass : public ParserBasePass
{
public:
    explicit ParserUsePass(const std::string& reference) : ParserBasePass(kParserPassUse), reference(reference) {}

    std::string reference; // "shader name/PASS NAME"
};

class ParserGrabPass : public ParserBasePass
{
public:
    ParserGrabPass() : ParserBasePass(kParserPassGrab) {}

    std::string name;        // upper-cased
    std::string textureName; // empty: the default grab texture
    ShaderTagMap tags;
};
}
