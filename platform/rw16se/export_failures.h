#pragma once
// What an export of this library answers when its body fails with an
// exception (included by the generated export boundary, see
// shared/export_boundary.h): the calls whose empty text means success answer
// an error text, and the calls with an error value answer it.

#include "shared/export_boundary.h"

#include <string_view>

namespace {

constexpr rw::exportboundary::ExportFailure exportFailure(std::string_view name)
{
    if (name == "LOADSOUNDEFFECTCHANNELSE" || name == "GETLIBRARYRECORDHEADER")
        return {"The sound effect library could not be read into memory.", 0};
    if (name == "SOUNDSUPPORTSSYMBOLCLASS" || name == "INITSOUNDEFFECTS") return {"", -1};
    return {};
}

} // namespace
