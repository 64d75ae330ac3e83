#pragma once
// Shared set-up of the settings tests: the object model with the settings
// classes registered once, managers made from code, and each transfer kind
// run over a manager in memory.

#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace settingstest
{
// Registers the object model and the settings classes, runs their callbacks
// (register, init) and fills the manager context's class table. Once per process.
void StartSettingsClasses();

// The bytes the object's write function produces.
std::vector<uint8_t> WriteObject(Object& object);
// Reads the bytes into the object; returns the bytes consumed.
uint64_t ReadObject(Object& object, const std::vector<uint8_t>& bytes);
// Bytes written by hand through the engine's writer.
std::vector<uint8_t> WriteStream(const std::function<void(BinaryWriteTransfer&)>& write);
TypeTree GenerateTree(Object& object);

// A manager of the class made from code (Reset, awake, named), deleted with the guard.
template <class T>
class ManagerGuard
{
public:
    ManagerGuard() : m_Object(static_cast<T*>(CreateManagerFromCode(T::kClassID))) {}
    ~ManagerGuard() { DeleteObject(m_Object); }
    ManagerGuard(const ManagerGuard&) = delete;
    ManagerGuard& operator=(const ManagerGuard&) = delete;
    T* operator->() const { return m_Object; }
    T& operator*() const { return *m_Object; }
    T* Get() const { return m_Object; }

private:
    T* m_Object;
};

class SettingsTest : public ::testing::Test
{
protected:
    // Before the members, which may be managers.
    SettingsTest() { StartSettingsClasses(); }

    LogMessageCapture m_Log;
};
}  // namespace settingstest
