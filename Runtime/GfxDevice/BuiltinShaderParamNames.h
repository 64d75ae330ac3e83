#pragma once
// Names of the shader parameters the engine sets itself (camera and light matrices,
// per-object matrices, lights, fog, time, shadows, built-in textures) and the lookup
// from a name to its index within its group.

enum
{
    kBuiltinVectorParamCount = 118,
    kBuiltinMatrixParamCount = 15,
    kBuiltinStateMatrixParamCount = 15,
    kBuiltinObjectVectorParamCount = 1,
    kBuiltinTexturePropertyCount = 14,
};

// A few indices the device and render loop address directly.
enum
{
    kBuiltinVectorLightColor0 = 0,
    kBuiltinVectorLightPosition0 = 8,
    kBuiltinVectorSpotDirection0 = 16,
    kBuiltinVectorLightAtten0 = 24,
    kBuiltinVectorLightModelAmbient = 32,
    kBuiltinVectorProjectionParams = 36, // x: -1 while the projection is flipped, else +1
    kBuiltinVectorTime = 63,
    kBuiltinVectorCameraWorldClipPlanes0 = 79, // the six planes follow in frustum order
};

enum
{
    kBuiltinMatrixView = 0,
    kBuiltinMatrixProjection = 1,
    kBuiltinMatrixViewProjection = 2,
};

// Shader property IDs of built-in names carry their group in the top two bits and
// their index in the rest.
enum : unsigned int
{
    kShaderPropertyBuiltinVectorTag = 0x40000000u,
    kShaderPropertyBuiltinMatrixTag = 0x80000000u,
    kShaderPropertyBuiltinTextureTag = 0xC0000000u,
    kShaderPropertyBuiltinTagMask = 0xC0000000u,
};

// The index must lie within the group; outside it the empty string is returned.
const char* GetBuiltinVectorParamName(int index);
const char* GetBuiltinMatrixParamName(int index);
const char* GetBuiltinStateMatrixParamName(int index);
const char* GetBuiltinObjectVectorParamName(int index);
const char* GetBuiltinTexturePropertyName(int index);

// Builds the five name tables (aliases included), each sorted by name. Finding a name
// builds them when they are absent; freeing makes them absent again.
void BuildBuiltinShaderParamLookup();
void FreeBuiltinShaderParamLookup();
bool IsBuiltinShaderParamLookupBuilt();

// Case-sensitive. True and the index when the group holds the name; else false and
// outIndex untouched.
bool FindBuiltinVectorParam(const char* name, int& outIndex);
bool FindBuiltinMatrixParam(const char* name, int& outIndex);
bool FindBuiltinStateMatrixParam(const char* name, int& outIndex);
bool FindBuiltinObjectVectorParam(const char* name, int& outIndex);
bool FindBuiltinTextureProperty(const char* name, int& outIndex);
