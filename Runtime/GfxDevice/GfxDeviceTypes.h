#pragma once
// Small enumerations shared by the device interface and its callers.

enum ShaderType
{
    kShaderNone = 0,
    kShaderVertex = 1,
    kShaderFragment = 2,
};

enum TextureDimension
{
    kTexDimUnknown = -1,
    kTexDimNone = 0,
    kTexDimDeprecated1D = 1,
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCube = 4,
    kTexDimAny = 5,
};

// Fixed-function texture-coordinate generation of a texture unit.
enum TexGenMode
{
    kTexGenDisabled = 0,
    kTexGenSphereMap = 1,        // reads normals
    kTexGenObject = 2,           // reads positions
    kTexGenEyeLinear = 3,        // reads positions
    kTexGenCubeReflect = 4,      // reads normals
    kTexGenCubeNormal = 5,       // reads normals
};
