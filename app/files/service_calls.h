#pragma once
// Calling the members of the services records that link the rooms
// (docs/ARCHITECTURE.md, "Services between rooms").
// - An optional member may be empty at times (a step the main window hands in
//   while it exists, a default a test leaves out): callIfSet skips it.
// - A required member is one a higher room fills in when the program sets up
//   and never empties: left empty, it is a wiring the set-up forgot.
//   callRequired reports it by the record's and the member's names; a debug
//   build stops there, a release build logs it once and goes on as if the
//   step did nothing.

#include <functional>
#include <ostream>
#include <string_view>
#include <type_traits>
#include <utility>

namespace relaywright {

// Calls `member` with `args` when it is set; an empty one answers R{}.
template <class R, class... P, class... A> R callIfSet(const std::function<R(P...)>& member, A&&... args)
{
    if (member) return member(std::forward<A>(args)...);
    if constexpr (!std::is_void_v<R>) return R{};
}

// The report of required member `name` ("Record::member") found empty: in a
// debug build a message on standard error, then the program stops; in a
// release build LogUnfilledServiceOnce on standard error.
void ReportUnfilledService(std::string_view name);

// Writes the line that names `name` to `log` the first time it is reported in
// this run, and nothing after; true when it wrote.
bool LogUnfilledServiceOnce(std::string_view name, std::ostream& log);

// Whether required member `member` is set; an empty one is reported under `name`.
template <class F> bool requireFilled(std::string_view name, const std::function<F>& member)
{
    if (member) return true;
    ReportUnfilledService(name);
    return false;
}

// Calls required member `member` with `args`; an empty one is reported under
// `name` ("Record::member") and answers R{}.
template <class R, class... P, class... A>
R callRequired(std::string_view name, const std::function<R(P...)>& member, A&&... args)
{
    if (requireFilled(name, member)) return member(std::forward<A>(args)...);
    if constexpr (!std::is_void_v<R>) return R{};
}

} // namespace relaywright
