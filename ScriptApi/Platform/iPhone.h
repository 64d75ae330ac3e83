#pragma once
// ZelvoEngine.iPhone: the device generation, as the shell determines it from the hardware model.
#include "Platform/Managed/Managed.h"

namespace ZelvoEngine
{
class iPhone final : public managed::Object
{
    MANAGED_CLASS(iPhone, managed::Object)
public:
    static int32_t get_generation();
};
}  // namespace ZelvoEngine
