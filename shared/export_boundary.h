#pragma once
// The boundary of a shared library's C exports: no exception (std::bad_alloc
// or any other) leaves one. The build (cmake/ExportBoundary.cmake) renames each
// export's definition to rw_unguarded_<name> and generates, per export,
// RW_EXPORT_GUARD(<name>): the exported symbol jumps to a guard that calls the
// definition and answers the failure result when it throws. The library
// names each export's failure with exportFailure(<name>) (an ExportFailure;
// the build supplies one answering the defaults when the library names none):
//   nothing for void; the number for numbers (default 0); nullptr for
//   pointers; for a text result (char*, released with free) a new copy of the
//   text (default empty; nullptr when even that cannot be allocated).
// Exports themselves are written as plain functions; nothing here is used by
// hand.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace rw::exportboundary {

struct ExportFailure {
    const char* text = "";
    int32_t number = 0;
};

template <class Function> struct Signature;
template <class R, class... Args> struct Signature<R(Args...)> {
    using Result = R;
};

template <class R> R failureResult(const ExportFailure& failure) noexcept
{
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (std::is_same_v<R, char*>) {
        const size_t size = std::strlen(failure.text) + 1;
        auto* copy = static_cast<char*>(std::malloc(size));
        if (copy) std::memcpy(copy, failure.text, size);
        return copy;
    } else if constexpr (std::is_arithmetic_v<R>) {
        return static_cast<R>(failure.number);
    } else {
        return R{};
    }
}

template <auto Body, class Function, auto Failure> struct Guard;
template <auto Body, class R, class... Args, auto Failure> struct Guard<Body, R(Args...), Failure> {
    static R call(Args... args) noexcept
    {
        try {
            return Body(args...);
        } catch (...) {
            return Failure();
        }
    }
};

} // namespace rw::exportboundary

// The exported symbol is a tail jump through a constant pointer to the guard,
// so it passes every argument register and stack slot on unchanged whatever
// the export's signature. (x86-64 System V.)
#define RW_EXPORT_JUMP(name)                                                                                       \
    asm(".text\n"                                                                                                  \
        ".globl " #name "\n"                                                                                       \
        ".type " #name ", @function\n" #name ":\n"                                                                 \
        "\tendbr64\n"                                                                                              \
        "\tjmp *rw_guard_" #name "(%rip)\n"                                                                        \
        ".size " #name ", .-" #name "\n");

#define RW_EXPORT_GUARD(name)                                                                                      \
    extern "C" decltype(name) rw_unguarded_##name;                                                                 \
    namespace {                                                                                                    \
    rw::exportboundary::Signature<decltype(name)>::Result failure_##name() noexcept                                \
    {                                                                                                              \
        return rw::exportboundary::failureResult<rw::exportboundary::Signature<decltype(name)>::Result>(            \
            exportFailure(#name));                                                                             \
    }                                                                                                              \
    }                                                                                                              \
    extern "C" [[gnu::visibility("hidden"), gnu::used]] constinit decltype(&name) const rw_guard_##name =          \
        &rw::exportboundary::Guard<&rw_unguarded_##name, decltype(name), &failure_##name>::call;                   \
    RW_EXPORT_JUMP(name)
