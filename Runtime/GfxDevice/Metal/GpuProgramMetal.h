#pragma once
// A Metal function of one stage, made from a shader asset's program text
// ("metal_vs" or "metal_fs", one separator, then the text, entry
// "xlatMtlMain") or from generated text, and the writing of its constants
// into the device's constant block from the prepared parameter stream.
//
// A program that does not compile stays, marked not supported, with the
// compiler's text printed once; the device skips the draws that need it.

#include <cstdint>
#include <string>

#include "Platform/Metal/Resources.h"
#include "Runtime/GfxDevice/GpuProgram.h"

class BuiltinShaderParamValues;
class ProgramParamSet;

class GpuProgramMetal : public GpuProgram
{
public:
    enum
    {
        kFogModeCount = 4,
        kStageVertex = 1,
        kStageFragment = 2,
    };

    ~GpuProgramMetal() override;

    // Always a program; not supported when the text fails.
    static GpuProgramMetal* CreateFromSource(const std::string& text);
    // Null when the text fails.
    static GpuProgramMetal* CreateWithEntry(int stage, const std::string& source, const char* entryName);
    static GpuProgramMetal* CreateFromLibrary(int stage, const mtl::Library& library, const char* entryName);
    // Prints the compiler's description, failure reason and the text when it fails.
    static mtl::Library CompileLibrary(const std::string& text);

    // The function for a fog mode (-1 to 3): the plain one for no fog; a fog
    // variant (the text patched for the mode and compiled again) made on first
    // need; the plain one for a mode whose variant failed, from then on.
    mtl::Function GetFunctionForFog(int fogMode) const;
    // Bit n set when the variant of fog mode n failed.
    uint32_t GetFailedVariants() const { return m_FailedVariants; }
    int GetStage() const { return m_Stage; }
    const std::string& GetSource() const { return m_Source; }

    // Writes the program's constants from the stream into its stage's block;
    // false (with an error logged) when the stream or the layout does not fit.
    void ApplyGpuProgram(const ProgramParamSet& params, const uint8_t* valueBuffer) override;
    bool ApplyParameters(const ProgramParamSet& params, const uint8_t* stream, int streamSize);
    // The values from the built-in table instead of a stream (generated programs).
    void ApplyBuiltinValues(const ProgramParamSet& params, const BuiltinShaderParamValues& builtins);

private:
    GpuProgramMetal(int stage);
    bool LoadFunction(const mtl::Library& library, const char* entryName, int index) const;
    mtl::Function CreateFogVariant(int fogMode) const;

    // Fog variants are filled in on first need: they are not part of what the program is.
    mutable mtl::Function m_Functions[kFogModeCount];
    int m_Stage = kStageVertex;
    std::string m_Source;
    mutable uint32_t m_FailedVariants = 0;
};

// One value converted by a parameter's type (0 float, 1 int, 2 bool, 3 half,
// 4 16-bit int) into destination; returns the bytes written.
int WriteConstantValues(uint8_t* destination, int type, const float* source, int count);
