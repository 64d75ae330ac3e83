/*
 * Builds one shader variant through the installed device and keeps what the device handed back.
 * The constructor copies parameters and channels out of a temporary result and passes its errors
 * on to the caller's list. Fog modes then select a parameter set, falling back to set 0 wherever a
 * mode has none of its own.
 */
#include "Runtime/GfxDevice/Programs/SubProgram.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/Programs/ProgramCreateResult.h"
#include "Runtime/Shaders/ShaderErrorList.h"

namespace Tintforge
{
SubProgram::SubProgram(const std::string& text, ShaderErrorList& errors, SortedIntSet* propertyIDs)
{
    ProgramCreateResult result(propertyIDs);
    GfxDevice* device = GetGfxDevice();
    // Without a device the program stays null and IsSupported gives false, but set 0 is still made
    // below, so GetParams works.
    if (device != nullptr)
        m_GpuProgram = device->CreateGpuProgram(text.c_str(), result);
    m_PerFogParams = result.perFogParams;
    const int setCount = m_PerFogParams ? kFogModeCount : 1;
    for (int i = 0; i < setCount; ++i)
        m_Params[i] = std::make_unique<ProgramParamSet>();
    if (result.params != nullptr)
        *m_Params[0] = *result.params;
    if (result.channels != nullptr)
        SetChannels(*result.channels);
    if (result.errors != nullptr)
        for (const ShaderErrorEntry& entry : result.errors->GetEntries())
            errors.Add(entry.message, entry.line, entry.warning, entry.persistent);
}

SubProgram::~SubProgram()
{
    if (m_GpuProgram == nullptr)
        return;
    GfxDevice* device = GetGfxDevice();
    // The device that made the program should still be installed here, as the one installed now is
    // asked to destroy it.
    if (device != nullptr)
        device->DestroyGpuProgram(m_GpuProgram);
    else
        delete m_GpuProgram;
}

bool SubProgram::IsSupported() const
{
    return m_GpuProgram != nullptr && m_GpuProgram->IsSupported();
}

ProgramParamSet& SubProgram::GetParams(int fogMode)
{
    // Sets 1 to 3 exist only with per-fog parameters. Otherwise those pointers are null, so mode 2
    // must lead to set 0.
    const bool own = m_PerFogParams && fogMode > 0 && fogMode < kFogModeCount;
    return *m_Params[own ? fogMode : 0];
}

const ProgramParamSet& SubProgram::GetParams(int fogMode) const
{
    const bool own = m_PerFogParams && fogMode > 0 && fogMode < kFogModeCount;
    return *m_Params[own ? fogMode : 0];
}

bool SubProgram::IsFogParamsFilled(int fogMode) const
{
    // Matches GetParams: these modes resolve to set 0, which the constructor has already dealt
    // with.
    if (!m_PerFogParams || fogMode <= 0 || fogMode >= kFogModeCount)
        return true;
    return m_FogParamsFilled[fogMode];
}

void SubProgram::MarkFogParamsFilled(int fogMode)
{
    if (fogMode > 0 && fogMode < kFogModeCount)
        m_FogParamsFilled[fogMode] = true;
}

void SubProgram::SetChannels(const VertexChannelBinding& channels)
{
    m_Channels = channels;
    m_HasChannels = true;
}
}
