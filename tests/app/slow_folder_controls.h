#pragma once
// The slow-folder shim's two controls, as a child test run with the shim
// preloaded reaches them: both null when the shim is not loaded.

#include <dlfcn.h>

namespace slow_folder {

struct Controls {
    void (*setDelay)(long microseconds) = nullptr;
    long (*calls)() = nullptr;
    bool loaded() const { return setDelay && calls; }
};

inline Controls controls()
{
    return {reinterpret_cast<void (*)(long)>(::dlsym(RTLD_DEFAULT, "rw_slow_folder_set_delay_us")),
            reinterpret_cast<long (*)()>(::dlsym(RTLD_DEFAULT, "rw_slow_folder_calls"))};
}

} // namespace slow_folder
