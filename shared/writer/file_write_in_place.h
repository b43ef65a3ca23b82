#pragma once
// The write in place of writeFileReplacing (file_replace.h): its steps, for
// a test that cuts one off.

#include <filesystem>

namespace rw {

// The steps of a write in place, for a test that cuts one off.
enum class InPlaceStep { CopyWritten, CopyKept, FileWritten };
using InPlaceStepHook = void (*)(InPlaceStep step, const std::filesystem::path& target);
// Called after each step of every write in place (none: nothing is called).
void setInPlaceStepHook(InPlaceStepHook hook);

} // namespace rw
