/*
 * Finds the runtime that answers a shared accessor on the calling thread and reports the cases
 * where there is none: the lookup returns null, while a plain instance's request ends the process.
 */
#include "runtime/Shared.h"

#include <cxxabi.h>
#include <cstdlib>
#include <string>

#include "base/Log.h"

namespace rt {
namespace {

std::string NameOf(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // __cxa_demangle allocates its result with malloc, hence free; a null left by a failure is
    // fine here too.
    std::free(demangled);
    return name;
}

}  // namespace

Runtime* SlotOwner(const std::type_info& type) {
    if (Runtime* runtime = Runtime::Current()) return runtime;
    if (Runtime::LiveCount() > 0) {
        base::Logger(base::Channels::RUNTIME)
            ->error("{}::Get() called on a thread without a runtime; returns nothing", NameOf(type));
    }
    return nullptr;
}

void NoRuntimeForInstance(const std::type_info& type) {
    base::Logger(base::Channels::RUNTIME)
        ->critical("{}::Get() needs a runtime on this thread and there is none", NameOf(type));
    std::abort();
}

}  // namespace rt
