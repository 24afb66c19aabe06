#pragma once
// The error text both HTTP clients give an answer whose status is an HTTP error, so code that
// logs or shows it reads the same against the real client and the test double.
#include <string>

namespace rt {

struct HttpStatus {
    static bool IsError(long status) { return status >= 400; }
    static std::string ErrorText(long status) { return "HTTP error " + std::to_string(status); }
};

}  // namespace rt
