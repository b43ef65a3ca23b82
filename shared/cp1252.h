#pragma once
// The former name of shared/code_page.h, kept until every caller uses the new one.

#include "shared/code_page.h"

namespace rw {
namespace cp1252 = codepage;
} // namespace rw
