#pragma once
// A device for tests of call sequences: on top of the null device it records, in
// order, the calls that set matrices, viewport and scissor, clears, texture
// bindings, normalisation and immediate-mode draws, each with its arguments, and
// answers the texture-generation queries with settable flags. Built-in shader
// values are read from the device's own block (GetBuiltinParamValues).

#include <string>
#include <vector>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "TestSupport/GfxDevice/NullGfxDevice.h"

class RecordingGfxDevice : public NullGfxDevice
{
public:
    struct Call
    {
        std::string name;
        int ints[5] = {0, 0, 0, 0, 0};
        float value = 0.0f;
        Matrix4x4f matrix;
        ColorRGBA color;
    };

    explicit RecordingGfxDevice(int* destroyedCounter = nullptr) : m_DestroyedCounter(destroyedCounter) {}
    ~RecordingGfxDevice() override;

    void Clear(int clearFlags, const ColorRGBA& color, float depth, int stencil) override;
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void SetViewport(int x, int y, int width, int height) override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    void SetNormalizationBackface(int normalizationMode, bool backface) override;
    void SetTexture(ShaderType shaderType, int unit, int samplerUnit, TextureID texture, TextureDimension dimension,
                    float mipBias) override;
    void SetTextureTransform(int unit, TextureDimension dimension, TexGenMode texGen, bool identity,
                             const Matrix4x4f& matrix) override;
    void ImmediateBegin(int mode) override;
    void ImmediateEnd() override;
    bool AnyTexGenUsesPosition() const override
    {
        ++positionQueries;
        return texGenUsesPosition;
    }
    bool AnyTexGenUsesNormal() const override
    {
        ++normalQueries;
        return texGenUsesNormal;
    }

    // The recorded calls of that name, in order.
    std::vector<Call> CallsNamed(const std::string& name) const;
    // The names of all recorded calls, in order.
    std::vector<std::string> CallNames() const;

    std::vector<Call> calls;
    bool texGenUsesPosition = false;
    bool texGenUsesNormal = false;
    mutable int positionQueries = 0;
    mutable int normalQueries = 0;

private:
    void RecordRect(const char* name, int x, int y, int width, int height);

    int* m_DestroyedCounter;
};
