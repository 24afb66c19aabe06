#pragma once
// A test's own HTTP server on a free loopback port, served on a thread of the test's.
#include <chrono>
#include <thread>

#include <httplib.h>

namespace testsupport {

// Binds `server` to a free loopback port and serves it on `thread`, waiting a second at most for
// it to run; the port, or 0 when it could not bind or did not start.
inline int ServeOnLoopback(httplib::Server& server, std::thread& thread) {
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) return 0;
    thread = std::thread([&server] { server.listen_after_bind(); });
    for (int i = 0; i < 500 && !server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return server.is_running() ? port : 0;
}

}  // namespace testsupport
