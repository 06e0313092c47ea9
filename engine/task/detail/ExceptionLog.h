#pragma once
// How the task system reports an exception nobody else will see: one line "<type>: <message>".
#include <exception>
#include <string>

namespace engine::detail {

// "<type>: <message>", the type demangled; for a non-std exception the message reads "(no message)".
std::string DescribeException(const std::exception_ptr& exception);
// Logs DescribeException's line. Never throws: it runs where nothing could catch.
void LogException(const std::exception_ptr& exception) noexcept;

}  // namespace engine::detail
