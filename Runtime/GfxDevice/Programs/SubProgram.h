#pragma once
// One compiled variant of a shader program: the GPU program the device made
// from the variant's text, its parameter sets (one per fog mode 0 to 3 when
// the device asks for that, else one set shared by all four) and the vertex
// channels it reads. The shader runtime builds variants; the device destroys
// them (DestroySubProgram) and fills the fog-mode sets on first use.

#include <cstdint>
#include <memory>
#include <string>

#include "Runtime/GfxDevice/Programs/ProgramParamSet.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"

class GpuProgram;
class ShaderErrorList;
class SortedIntSet;

namespace Tintforge
{
class SubProgram
{
public:
    enum { kFogModeCount = 4 };

    // Has the installed device make the GPU program from text (with its type
    // header); the device's parameters, bindings and errors are taken over.
    // propertyIDs (may be null) collects the plain property IDs the device's
    // parameters read.
    SubProgram(const std::string& text, ShaderErrorList& errors, SortedIntSet* propertyIDs);
    // Destroys the GPU program through the installed device.
    ~SubProgram();
    SubProgram(const SubProgram&) = delete;
    SubProgram& operator=(const SubProgram&) = delete;

    GpuProgram* GetGpuProgram() const { return m_GpuProgram; }
    // True when the GPU program exists and reports itself supported.
    bool IsSupported() const;

    bool HasPerFogParams() const { return m_PerFogParams; }
    // The set of a fog mode (0 to 3; others give mode 0's).
    ProgramParamSet& GetParams(int fogMode = 0);
    const ProgramParamSet& GetParams(int fogMode = 0) const;
    // Per-fog sets other than mode 0 start unfilled; the device fills them once.
    bool IsFogParamsFilled(int fogMode) const;
    void MarkFogParamsFilled(int fogMode);

    bool HasChannels() const { return m_HasChannels; }
    const VertexChannelBinding& GetChannels() const { return m_Channels; }
    void SetChannels(const VertexChannelBinding& channels);

private:
    GpuProgram* m_GpuProgram = nullptr;
    std::unique_ptr<ProgramParamSet> m_Params[kFogModeCount];
    bool m_FogParamsFilled[kFogModeCount] = {true, false, false, false};
    bool m_PerFogParams = false;
    bool m_HasChannels = false;
    VertexChannelBinding m_Channels;
};
}
