#pragma once
// A name lookup that never answers, for the whole test program: this header
// defines the C library's getaddrinfo in the program itself, which the
// dynamic linker then binds for every library, libcurl (and its resolver
// thread) included. Names ending in ".stuck.test" block until release() and
// then fail, as a resolver without network would after its time-out; every
// other name is looked up as usual.
//
// Include it in exactly one source file of a program, and link that program
// with "LINKER:--export-dynamic-symbol=getaddrinfo" so that libraries loaded
// later (a plug-in's libcurl) see it too.
#include <dlfcn.h>
#include <netdb.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string_view>

namespace StuckResolver
{
struct State
{
    std::mutex mutex;
    std::condition_variable changed;
    int lookups = 0; // stuck lookups begun
    int blocked = 0; // stuck lookups still inside getaddrinfo
    bool released = false;
};

// Never destroyed: a stuck lookup may still be waiting while the program exits.
inline State& state()
{
    static auto* const s = new State();
    return *s;
}

inline bool isStuckName(const char* node)
{
    constexpr std::string_view suffix = ".stuck.test";
    if (node == nullptr)
        return false;
    const std::string_view name(node);
    return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
}

inline int lookups()
{
    const std::lock_guard<std::mutex> lock(state().mutex);
    return state().lookups;
}

inline int blocked()
{
    const std::lock_guard<std::mutex> lock(state().mutex);
    return state().blocked;
}

inline bool waitForLookups(int count, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(state().mutex);
    return state().changed.wait_for(lock, timeout, [count] { return state().lookups >= count; });
}

// Lets every stuck lookup fail, now and from now on.
inline void release()
{
    const std::lock_guard<std::mutex> lock(state().mutex);
    state().released = true;
    state().changed.notify_all();
}

inline bool waitUntilNoneBlocked(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(state().mutex);
    return state().changed.wait_for(lock, timeout, [] { return state().blocked == 0; });
}
} // namespace StuckResolver

extern "C" __attribute__((visibility("default"))) int getaddrinfo(const char* node, const char* service,
                                                                  const struct addrinfo* hints, struct addrinfo** res)
{
    if (StuckResolver::isStuckName(node))
    {
        auto& s = StuckResolver::state();
        std::unique_lock<std::mutex> lock(s.mutex);
        ++s.lookups;
        ++s.blocked;
        s.changed.notify_all();
        s.changed.wait(lock, [&s] { return s.released; });
        --s.blocked;
        s.changed.notify_all();
        return EAI_AGAIN;
    }
    using Lookup = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    static const auto next = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return next != nullptr ? next(node, service, hints, res) : EAI_FAIL;
}
