#pragma once
// The header dispatch of GPU program sources: the header at the start of a
// source says which back end can run it. On this platform only the OpenGL ES
// GLSL programs ("!!GLES" on the 2.0 device, "!!GLES3" on the 3.0 device) are made.

class GpuProgram;
class ProgramCreateResult;

// Whether the source's header can be used with the current device's renderer.
bool IsProgramSourceSupported(const char* source);
// The program for the source, or null (with a message or an error in the result).
GpuProgram* CreateGpuProgramFromSource(const char* source, ProgramCreateResult& result);
