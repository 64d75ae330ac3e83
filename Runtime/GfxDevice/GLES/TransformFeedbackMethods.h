#pragma once
// The three ways bone matrices reach the transform-feedback skinning program:
// plain uniforms, a pooled uniform buffer, or a float texture with one bone per
// row. Each takes three rows of every bone matrix (12 floats) and binds them
// for one skinning pass.

#include <cstdint>
#include <vector>

class DataBufferGLES30;
class GfxDeviceGLES30;

class TFMethod
{
public:
    enum Kind
    {
        kUniforms = 0,
        kUniformBuffer = 1,
        kTexture = 2,
    };

    explicit TFMethod(int kind) : m_Kind(kind) {}
    virtual ~TFMethod() = default;
    TFMethod(const TFMethod&) = delete;
    TFMethod& operator=(const TFMethod&) = delete;

    // Writable room for floatCount floats, filled before EndUpdate.
    virtual float* BeginUpdate(int floatCount) = 0;
    virtual void EndUpdate() = 0;
    // location: the program's "bones" uniform, or its block index for the uniform buffer.
    virtual void Bind(int location) = 0;
    virtual void Unbind() = 0;
    virtual bool IsSupported(int boneCount) const = 0;
    // After a context loss: the GL objects are gone and are not deleted.
    virtual void ForgetGLObjects() {}

    int GetKind() const { return m_Kind; }

private:
    int m_Kind;
};

class UniformTFMethod : public TFMethod
{
public:
    UniformTFMethod() : TFMethod(kUniforms) {}
    float* BeginUpdate(int floatCount) override;
    void EndUpdate() override {}
    void Bind(int location) override;
    void Unbind() override {}
    bool IsSupported(int boneCount) const override;
    // Ten vec4 stay free for the rest of the program; three vec4 per bone.
    static bool Fits(int boneCount);

private:
    std::vector<float> m_Floats;
};

class UniformBufferTFMethod : public TFMethod
{
public:
    // staging: the shared array used when the GL takes no buffer mappings.
    explicit UniformBufferTFMethod(std::vector<float>& staging) : TFMethod(kUniformBuffer), m_Staging(staging) {}
    ~UniformBufferTFMethod() override;
    float* BeginUpdate(int floatCount) override;
    void EndUpdate() override;
    void Bind(int location) override;
    void Unbind() override;
    bool IsSupported(int boneCount) const override;
    void ForgetGLObjects() override;
    // 48 bytes per bone within the block limit, on GPUs allowed to skin from uniform buffers.
    static bool Fits(int boneCount);

private:
    std::vector<float>& m_Staging;
    DataBufferGLES30* m_Buffer = nullptr;
    int m_Size = 0;
    bool m_Mapped = false;
};

class TextureTFMethod : public TFMethod
{
public:
    // Generates its three textures at once.
    TextureTFMethod(GfxDeviceGLES30& device, std::vector<float>& staging);
    ~TextureTFMethod() override;
    float* BeginUpdate(int floatCount) override;
    void EndUpdate() override;
    void Bind(int location) override;
    void Unbind() override;
    bool IsSupported(int boneCount) const override;
    void ForgetGLObjects() override;
    static bool Fits(int boneCount);

    int GetCurrentIndex() const { return m_Current; }

private:
    GfxDeviceGLES30& m_Device;
    std::vector<float>& m_Staging;
    uint32_t m_Textures[3] = {};
    int m_Current = 0;
    int m_Rows = 0;
    int m_AllocatedRows[3] = {};
};
