#pragma once
// Where the physics kit's errors, assertion failures and messages enter the
// engine log. The kit's debug warnings are dropped.

#include "Platform/Physics3D/UserOutputStream.h"

class PhysicsErrorStream : public physics3d::UserOutputStream
{
public:
    void reportError(int code, const char* message, const char* file, int line) override;
    int reportAssertViolation(const char* message, const char* file, int line) override;
    void print(const char* message) override;
};
