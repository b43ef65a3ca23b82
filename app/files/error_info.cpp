/*
 * Builds the number-and-text record from a platform error; an errno value is wrapped as a system
 * error_code first.
 */
#include "app/files/error_info.h"

#include "shared/code_page.h"

namespace relaywright {

ErrorInfo errorInfoOf(const std::error_code& error)
{
    if (!error) return {};
    return {error.value(), rw::codepage::fromUtf8(error.message())};
}

ErrorInfo errorInfoOfErrno(int errnoValue)
{
    return errorInfoOf(std::error_code(errnoValue, std::system_category()));
}

} // namespace relaywright
