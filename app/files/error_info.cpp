#include "app/files/error_info.h"

#include "shared/cp1252.h"

namespace relaywright {

ErrorInfo errorInfoOf(const std::error_code& error)
{
    if (!error) return {};
    return {error.value(), rw::cp1252::fromUtf8(error.message())};
}

ErrorInfo errorInfoOfErrno(int errnoValue)
{
    return errorInfoOf(std::error_code(errnoValue, std::system_category()));
}

} // namespace relaywright
