// Any bytes as the head of an HTTP request to the server's HTTP port: the reader refuses it with
// a status or reads a request within the limits it was given, and never reads past its input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/Log.h"
#include "server/HttpService.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    base::SetLogLevel("off");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view head(reinterpret_cast<const char*>(data), size);
    server::HttpRequest request;
    const int status = server::ParseHttpHead(head, 8, 1024, request);
    if (status == 0) {
        if (request.contentLength > 1024 || request.target.empty() || request.target[0] != '/' ||
            request.method.empty() || request.minorVersion < 0 || request.minorVersion > 9)
            __builtin_trap();
    } else if (status != 400 && status != 413 && status != 431 && status != 501 && status != 505) {
        __builtin_trap();
    }
    return 0;
}
