/*
 * Maps C++ value types to stored type names through explicit specializations, so the lookup is
 * resolved by type at compile time.
 */
#pragma once
// The type names that type trees give the plain value types.

#include <cstdint>

// The primary template has no body, so a type without a specialization below fails at link time
// instead of getting a wrong name. `char` and `int8_t` are distinct types, hence their separate
// names.
template <class T>
const char* SerializedTypeName();

template <> inline const char* SerializedTypeName<bool>() { return "bool"; }
template <> inline const char* SerializedTypeName<char>() { return "char"; }
template <> inline const char* SerializedTypeName<int8_t>() { return "SInt8"; }
template <> inline const char* SerializedTypeName<uint8_t>() { return "UInt8"; }
template <> inline const char* SerializedTypeName<int16_t>() { return "SInt16"; }
template <> inline const char* SerializedTypeName<uint16_t>() { return "UInt16"; }
template <> inline const char* SerializedTypeName<int32_t>() { return "int"; }
template <> inline const char* SerializedTypeName<uint32_t>() { return "unsigned int"; }
template <> inline const char* SerializedTypeName<int64_t>() { return "SInt64"; }
template <> inline const char* SerializedTypeName<uint64_t>() { return "UInt64"; }
template <> inline const char* SerializedTypeName<float>() { return "float"; }
template <> inline const char* SerializedTypeName<double>() { return "double"; }
