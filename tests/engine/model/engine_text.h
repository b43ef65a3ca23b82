#pragma once
// A text the engine hands over (a string it allocated), copied and freed.

#include "engine/rw16.h"

#include <string>

inline std::string takeEngineText(char* owned)
{
    std::string copy = owned ? owned : "";
    RW16_FREESTRING(owned);
    return copy;
}
