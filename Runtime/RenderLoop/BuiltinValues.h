#pragma once
// Writing a built-in shader value by its name; unknown names are ignored.

class GfxDevice;
class Matrix4x4f;
struct Vector4f;

void SetBuiltinVector(GfxDevice& device, const char* name, const Vector4f& value);
void SetBuiltinMatrix(GfxDevice& device, const char* name, const Matrix4x4f& value);
