#pragma once
// An object a static slot owns until the program's own end destroys it.

#include <memory>
#include <type_traits>
#include <utility>

namespace rw {

// Owns the object it holds as a std::unique_ptr would, except that the
// process's exit handlers never destroy it. A process that ends by exit()
// (a toolkit ending it on a lost display, a harness giving up) runs the
// destructors of its statics after the toolkit has torn its own globals
// down, and a window or timer destroyed then crashes the end. So the slot
// holds a plain pointer: `reset` destroys the object while the program ends
// in order, and an object still held at exit() is left to the process's end
// (still reachable, so no leak check counts it).
template <class T> class ProgramOwned {
public:
    ProgramOwned() = default;
    ProgramOwned(const ProgramOwned&) = delete;
    ProgramOwned& operator=(const ProgramOwned&) = delete;

    ProgramOwned& operator=(std::unique_ptr<T> object)
    {
        reset(object.release());
        return *this;
    }
    // Destroys the object held (after the slot lets it go, so the object's
    // end may look at the slot) and holds `object` instead.
    void reset(T* object = nullptr) { delete std::exchange(object_, object); }
    // Hands the object over without destroying it.
    std::unique_ptr<T> take() { return std::unique_ptr<T>(std::exchange(object_, nullptr)); }

    T* get() const { return object_; }
    T& operator*() const { return *object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

static_assert(std::is_trivially_destructible_v<ProgramOwned<int>>);

} // namespace rw
