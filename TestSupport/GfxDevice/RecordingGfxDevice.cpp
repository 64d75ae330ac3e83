#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

RecordingGfxDevice::~RecordingGfxDevice()
{
    if (m_DestroyedCounter != nullptr)
        ++*m_DestroyedCounter;
}

void RecordingGfxDevice::RecordRect(const char* name, int x, int y, int width, int height)
{
    Call call{name};
    call.ints[0] = x;
    call.ints[1] = y;
    call.ints[2] = width;
    call.ints[3] = height;
    calls.push_back(call);
}

void RecordingGfxDevice::Clear(int clearFlags, const ColorRGBA& color, float depth, int stencil)
{
    Call call{"Clear"};
    call.ints[0] = clearFlags;
    call.ints[1] = stencil;
    call.value = depth;
    call.color = color;
    calls.push_back(call);
}

void RecordingGfxDevice::SetWorldMatrix(const Matrix4x4f& matrix)
{
    NullGfxDevice::SetWorldMatrix(matrix);
    Call call{"SetWorldMatrix"};
    call.matrix = matrix;
    calls.push_back(call);
}

void RecordingGfxDevice::SetViewMatrix(const Matrix4x4f& matrix)
{
    NullGfxDevice::SetViewMatrix(matrix);
    Call call{"SetViewMatrix"};
    call.matrix = matrix;
    calls.push_back(call);
}

void RecordingGfxDevice::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    NullGfxDevice::SetProjectionMatrix(matrix);
    Call call{"SetProjectionMatrix"};
    call.matrix = matrix;
    calls.push_back(call);
}

void RecordingGfxDevice::SetViewport(int x, int y, int width, int height)
{
    NullGfxDevice::SetViewport(x, y, width, height);
    RecordRect("SetViewport", x, y, width, height);
}

void RecordingGfxDevice::SetScissorRect(int x, int y, int width, int height)
{
    NullGfxDevice::SetScissorRect(x, y, width, height);
    RecordRect("SetScissorRect", x, y, width, height);
}

void RecordingGfxDevice::DisableScissor()
{
    NullGfxDevice::DisableScissor();
    calls.push_back(Call{"DisableScissor"});
}

void RecordingGfxDevice::SetNormalizationBackface(int normalizationMode, bool backface)
{
    Call call{"SetNormalizationBackface"};
    call.ints[0] = normalizationMode;
    call.ints[1] = backface ? 1 : 0;
    calls.push_back(call);
}

void RecordingGfxDevice::SetTexture(ShaderType shaderType, int unit, int samplerUnit, TextureID texture,
                                    TextureDimension dimension, float mipBias)
{
    Call call{"SetTexture"};
    call.ints[0] = shaderType;
    call.ints[1] = unit;
    call.ints[2] = samplerUnit;
    call.ints[3] = int(texture);
    call.ints[4] = dimension;
    call.value = mipBias;
    calls.push_back(call);
}

void RecordingGfxDevice::SetTextureTransform(int unit, TextureDimension dimension, TexGenMode texGen, bool identity,
                                             const Matrix4x4f& matrix)
{
    Call call{"SetTextureTransform"};
    call.ints[0] = unit;
    call.ints[1] = dimension;
    call.ints[2] = texGen;
    call.ints[3] = identity ? 1 : 0;
    call.matrix = matrix;
    calls.push_back(call);
}

void RecordingGfxDevice::ImmediateBegin(int mode)
{
    NullGfxDevice::ImmediateBegin(mode);
    Call call{"ImmediateBegin"};
    call.ints[0] = mode;
    calls.push_back(call);
}

void RecordingGfxDevice::ImmediateEnd()
{
    NullGfxDevice::ImmediateEnd();
    Call call{"ImmediateEnd"};
    call.ints[0] = static_cast<int>(immediate.size());
    calls.push_back(call);
}

std::vector<RecordingGfxDevice::Call> RecordingGfxDevice::CallsNamed(const std::string& name) const
{
    std::vector<Call> named;
    for (const Call& call : calls)
        if (call.name == name)
            named.push_back(call);
    return named;
}

std::vector<std::string> RecordingGfxDevice::CallNames() const
{
    std::vector<std::string> names;
    for (const Call& call : calls)
        names.push_back(call.name);
    return names;
}
