/*
 * Classifies kit type codes by component count and integer storage: type 9, for example, has three
 * integer components, while type 2 has three non-integer ones.
 */
#include "Runtime/Textures/Procedural/SubstanceInput.h"

int SubstanceInput::ComponentCount(int internalType)
{
    switch (internalType)
    {
    case 0:
    case 4:
        return 1;
    case 1:
    case 8:
        return 2;
    case 2:
    case 9:
        return 3;
    case 3:
    case 10:
        return 4;
    default:
        return 0;
    }
}

bool SubstanceInput::IsIntegerType(int internalType)
{
    return internalType == 4 || (internalType >= 8 && internalType <= 10);
}
