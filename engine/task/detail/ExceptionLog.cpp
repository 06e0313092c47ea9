/*
 * Turns an exception_ptr into one line of text by rethrowing it and looking at what is caught,
 * then writes that line to the log.
 */
#include "engine/task/detail/ExceptionLog.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Log.h"

namespace engine::detail {

namespace {

std::string Demangle(const char* name) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence free; if it fails, the raw name is used.
    std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(name);
}

}  // namespace

std::string DescribeException(const std::exception_ptr& exception) {
    // Rethrowing a null exception_ptr is undefined behaviour.
    if (!exception) return "(no exception)";
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return Demangle(typeid(e).name()) + ": " + e.what();
    } catch (...) {
        // There is no std::exception to ask here, so the ABI supplies the type: a thrown int reads
        // "int: (no message)".
        const std::type_info* type = abi::__cxa_current_exception_type();
        return (type ? Demangle(type->name()) : std::string("unknown")) + ": (no message)";
    }
}

void LogException(const std::exception_ptr& exception) noexcept {
    try {
        Log::Write(DescribeException(exception));
    } catch (...) {
        // Out of memory while logging: nothing sensible is left to do, and throwing here would terminate.
    }
}

}  // namespace engine::detail
