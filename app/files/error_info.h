#pragma once
// The result record of the program's file, folder and network operations:
// an error number (0 = success) and its text. Routines that return it never
// throw; the caller looks at the number.

#include <cstdint>
#include <string>
#include <system_error>

namespace relaywright {

struct ErrorInfo {
    int32_t number = 0;
    std::string text; // in the code page, empty on success

    bool succeeded() const { return number == 0; }
};

// The number the program's own refusals carry (a platform error is positive).
inline constexpr int32_t kOwnRefusal = -1;

// A platform error passed through: the errno value and the system's text.
ErrorInfo errorInfoOf(const std::error_code& error);
ErrorInfo errorInfoOfErrno(int errnoValue);

} // namespace relaywright
