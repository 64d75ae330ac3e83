#pragma once
// The stored form of a controller constant ("m_Controller", type "ControllerConstant"): layers,
// state machines, states, transitions, conditions, blend trees and the parameters, nested in
// table order with links inline. Reading allocates from the given allocator and refuses a stream
// whose counts its bytes cannot back, or whose shared counts differ.

namespace stridon
{
struct ControllerConstant;
struct ValueArray;
struct ValueArrayConstant;
namespace memory
{
class Allocator;
}
}  // namespace stridon

class BinaryReadTransfer;
class BinaryWriteTransfer;
class TypeTreeTransfer;

bool ReadControllerConstant(stridon::ControllerConstant& constant, BinaryReadTransfer& transfer,
                            stridon::memory::Allocator& allocator);
void WriteControllerConstant(stridon::ControllerConstant& constant, BinaryWriteTransfer& transfer);
void DescribeControllerConstant(stridon::ControllerConstant& constant, TypeTreeTransfer& transfer);
