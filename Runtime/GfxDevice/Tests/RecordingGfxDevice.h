/*
 * Each overridden setter packs its arguments into one generic record and appends it to a public
 * list, so the list shows both what was called and in which order. The overrides do not pass the
 * call on to the base class. The two texture-generation queries add no record; they bump a counter
 * and return a public flag. An optional external counter reports destruction, which can still be
 * read once the device is gone.
 */
#pragma once
// A device for tests: records the calls the engine core makes and answers the
// texture-generation queries with settable flags.

#include <string>
#include <vector>

#include "Runtime/GfxDevice/Tests/NullGfxDevice.h"
#include "Runtime/Math/Matrix4x4f.h"

class RecordingGfxDevice : public NullGfxDevice
{
public:
    // One layout serves all recorded methods, so the meaning of ints depends on name. Slots a
    // method does not use stay 0 and look the same as an argument of 0.
    struct Call
    {
        std::string name;
        // Five slots because SetTexture, the widest call, fills them all.
        int ints[5] = {0, 0, 0, 0, 0};
        float value = 0.0f;
        Matrix4x4f matrix;
    };

    // The counter is borrowed, not owned, and must outlive the device because the destructor
    // writes to it. Null turns counting off.
    explicit RecordingGfxDevice(int* destroyedCounter = nullptr) : m_DestroyedCounter(destroyedCounter) {}
    ~RecordingGfxDevice() override
    {
        if (m_DestroyedCounter != nullptr)
            ++*m_DestroyedCounter;
    }

    void SetWorldMatrix(const Matrix4x4f& matrix) override
    {
        Call call{"SetWorldMatrix"};
        // Stored by value, so the record keeps the matrix as it was at the time of the call even
        // if the caller changes it later.
        call.matrix = matrix;
        calls.push_back(call);
    }
    void SetNormalizationBackface(int normalizationMode, bool backface) override
    {
        Call call{"SetNormalizationBackface"};
        call.ints[0] = normalizationMode;
        call.ints[1] = backface ? 1 : 0;
        calls.push_back(call);
    }
    // The ints follow the parameter order: shader type, unit, sampler unit, texture, dimension.
    // The mip bias goes to value to keep its fraction.
    void SetTexture(ShaderType shaderType, int unit, int samplerUnit, TextureID texture, TextureDimension dimension,
                    float mipBias) override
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
    void SetTextureTransform(int unit, TextureDimension dimension, TexGenMode texGen, bool identity,
                             const Matrix4x4f& matrix) override
    {
        Call call{"SetTextureTransform"};
        call.ints[0] = unit;
        call.ints[1] = dimension;
        call.ints[2] = texGen;
        call.ints[3] = identity ? 1 : 0;
        call.matrix = matrix;
        calls.push_back(call);
    }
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

    // Grows until the user clears it. A reference to an element is only good until the next
    // recorded call, which may reallocate the vector.
    std::vector<Call> calls;
    bool texGenUsesPosition = false;
    bool texGenUsesNormal = false;
    // Mutable because the queries are const in the base class yet have to count themselves.
    mutable int positionQueries = 0;
    mutable int normalQueries = 0;

private:
    int* m_DestroyedCounter;
};
