#pragma once
// The stored form of the precompiled muscle clip that a clip made for the state-machine animator
// carries (its records are the animator runtime's). Legacy playback never reads it; clips keep
// it to store it again.

#include "Runtime/Animator/Stridon/ClipMuscleConstant.h"

namespace stridon::memory
{
class Allocator;
}

class BinaryReadTransfer;
class BinaryWriteTransfer;
class TypeTreeTransfer;

// Records and arrays read are allocated from `allocator`. False when a stored count is more than
// the stream can back.
bool ReadMuscleClip(stridon::ClipMuscleConstant& clip, BinaryReadTransfer& transfer, stridon::memory::Allocator& allocator);
void WriteMuscleClip(stridon::ClipMuscleConstant& clip, BinaryWriteTransfer& transfer);
void DescribeMuscleClip(stridon::ClipMuscleConstant& clip, TypeTreeTransfer& transfer);
