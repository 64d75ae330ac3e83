#pragma once
// A GPU program made from one stage's source string. The device destroys
// programs through the virtual destructor. Which parameters a program reads
// and their values per draw are described by a ProgramParamSet.

#include <cstdint>
#include <string>

class ProgramParamSet;

enum GpuProgramKind
{
    kGpuProgramKindNone = -1,
    kGpuProgramKindMetal = 3, // a Metal function of one stage
    kGpuProgramKindGLSL = 6, // the OpenGL ES GLSL program
};

class GpuProgram
{
public:
    GpuProgram() = default;
    virtual ~GpuProgram() = default;
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;

    // Applies a prepared per-draw value buffer.
    virtual void ApplyGpuProgram(const ProgramParamSet& params, const uint8_t* valueBuffer) = 0;
    bool IsSupported() const { return !m_NotSupported; }
    void MarkNotSupported() { m_NotSupported = true; }

    int GetKind() const { return m_Kind; }
    int GetLevel() const { return m_Level; }

protected:
    int32_t m_Kind = kGpuProgramKindNone;
    bool m_NotSupported = false;
    bool m_SecondFlag = false;
    int32_t m_Level = 0;
};

// A program of the OpenGL devices: its text and one GL program per fog mode.
class GpuProgramGL : public GpuProgram
{
public:
    enum { kFogModeCount = 4 };

    GpuProgramGL() { m_SecondFlag = false; }

    const std::string& GetSourceText() const { return m_SourceText; }
    uint32_t GetGLProgram(int fogMode) const { return m_GLPrograms[fogMode]; }

protected:
    std::string m_SourceText;
    uint32_t m_GLPrograms[kFogModeCount] = {0, 0, 0, 0};
};
