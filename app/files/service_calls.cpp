/*
 * Builds one message for an empty required member and sends it one of two ways: straight to
 * standard error before an abort, or through a mutex-guarded set of names that lets each name
 * through once.
 */
#include "app/files/service_calls.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <set>
#include <string>

namespace relaywright {

namespace {

std::string unfilledMessage(std::string_view name)
{
    return "Relaywright: the required services member " + std::string(name) +
           " is empty: the room that owns the step did not fill it in when the program set up.";
}

} // namespace

bool LogUnfilledServiceOnce(std::string_view name, std::ostream& log)
{
    static std::mutex guard;
    static std::set<std::string, std::less<>> reported;
    {
        // The lock covers only the set; the slower write and flush run after its release.
        const std::lock_guard lock(guard);
        if (!reported.emplace(name).second) return false;
    }
    log << unfilledMessage(name) << '\n' << std::flush;
    return true;
}

void ReportUnfilledService(std::string_view name)
{
#ifndef NDEBUG
    std::fprintf(stderr, "%s\n", unfilledMessage(name).c_str());
    std::abort();
#else
    LogUnfilledServiceOnce(name, std::cerr);
#endif
}

} // namespace relaywright
