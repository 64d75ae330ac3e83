#pragma once
// What the shader assets and materials offer to the layers below them: the
// class registrations, the shader reload after a device loss and the clear
// shader's passes for quad clears.

// Registers Shader, Material and ScriptMapper (and their bases when missing).
void RegisterShaderAndMaterialClasses();

// Installs Shader::ReloadAll as the device's shader reload (keeping the other
// reload hooks) and the clear shader's pass set-up for quad clears.
void InstallShaderRuntimeHooks();
void UninstallShaderRuntimeHooks();

// Sets up pass (clear flags 0 to 7) of the clear shader; false without a clear
// shader of eight passes or when the pass could not be set up.
bool SetClearShaderPass(int pass);
