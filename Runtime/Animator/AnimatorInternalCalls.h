#pragma once
// The four internal calls of "ZelvoEngine.Animator": name hashes, triggers and the controller.

#include <cstdint>
#include <string>

// The CRC-32 of the name's UTF-8 bytes; 0 for an empty name.
uint32_t AnimatorStringToHash(const std::string& name);
void RegisterAnimatorInternalCalls();
