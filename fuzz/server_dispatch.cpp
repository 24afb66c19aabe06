// Arbitrary scripts of client steps through the channel server's read step and dispatch, in this
// process and with an in-memory store (ServerScript.h says what a step is). The server must never
// crash, everything it writes must be whole packets the client reads, and the money audit must
// pass at the end (the log adds up to the balances, every stake ends exactly once).
#include <cstddef>
#include <cstdint>

#include "ServerScript.h"
#include "base/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    base::SetLogLevel("off");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzscript::Run({data, size}, {}, fuzzscript::FuzzSettings(), {}, true);
    return 0;
}
