/*
 * Builds the exception for a delegate parameter class that native code cannot take.
 */
#include "Platform/Managed/DelegateMarshalling.h"

#include <string>

namespace managed::detail {

void ThrowCannotMarshal(const Class* parameterClass) {
    Throw<NotSupportedException>("Cannot marshal type '" + parameterClass->GetFullName() + "'.");
}

}  // namespace managed::detail
