// Arbitrary bytes through everything that reads the wire: the read step over a receive buffer
// (whole and in pieces, both directions), every message type's reader, and the primitive reads.
// Nothing may read out of bounds, and a message that parses must write back to bytes that parse
// to the same message.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "protocol/C2SMessages.h"
#include "protocol/S2CMessages.h"

namespace {

// The buffer is taken by value because each round erases the packet just read from its front. A
// result of zero consumed bytes ends the run, as no further input will arrive to complete a
// packet.
template <class Registry>
void RunReadSteps(std::vector<std::uint8_t> buffer, std::uint32_t key) {
    for (int guard = 0; !buffer.empty() && guard < 10000; ++guard) {
        auto read = Registry::ReadStep(buffer, key);
        // An Ok status promises a message that callers may dereference, so Ok without one aborts,
        // which the fuzzer records as a crash.
        if (read.status == PacketStatus::Ok && !read.message) std::abort();
        if (read.consumed < 0) return;
        if (read.consumed == 0) return;
        // This must stand before the erase, which would be undefined past the end, and after the
        // negative test, since a negative count cast to size_t becomes huge.
        if (static_cast<std::size_t>(read.consumed) > buffer.size()) std::abort();
        buffer.erase(buffer.begin(), buffer.begin() + read.consumed);
        if (read.CloseCode()) return;
    }
}

// Feeds the bytes in pieces the way a socket delivers them, keeping the unconsumed front.
template <class Registry>
void RunPieces(std::span<const std::uint8_t> data, std::uint32_t key, std::size_t piece) {
    std::vector<std::uint8_t> buffer;
    // The piece must be at least 1 or the loop never advances. Ten bytes with a piece of 4 arrive
    // as 4, 4 and 2.
    for (std::size_t at = 0; at < data.size(); at += piece) {
        const auto chunk = data.subspan(at, std::min(piece, data.size() - at));
        buffer.insert(buffer.end(), chunk.begin(), chunk.end());
        // One chunk can finish a packet and begin the next, so reading repeats until the step
        // consumes nothing.
        while (!buffer.empty()) {
            auto read = Registry::ReadStep(buffer, key);
            if (read.consumed < 0 || read.CloseCode()) return;
            // Unlike in RunReadSteps, zero consumed only means waiting: the partial packet stays
            // in front for the next chunk.
            if (read.consumed == 0) break;
            buffer.erase(buffer.begin(), buffer.begin() + read.consumed);
        }
    }
}

// The body carries no id of its own, so the same bytes are tried under each registered one.
template <class Variant, class Registry>
void ParseAsEveryType(std::span<const std::uint8_t> body) {
    for (int id = 0; id < static_cast<int>(Registry::Slots); ++id) {
        if (!Registry::IsRegistered(id)) continue;
        std::optional<Variant> message;
        if (Registry::Parse(id, body, message) != PacketStatus::Ok) continue;
        std::vector<std::uint8_t> again;
        XBinaryWriter bw(again);
        std::visit([&](const auto& m) { m.Write(bw); }, *message);
        std::optional<Variant> back;
        // The order matters: back is dereferenced only after its parse returned Ok. Messages are
        // compared rather than bytes, so input that is written back differently still passes if it
        // means the same.
        if (!bw.Ok() || Registry::Parse(id, again, back) != PacketStatus::Ok || !(*back == *message))
            std::abort();
    }
}

void ReadPrimitives(std::span<const std::uint8_t> data) {
    XBinaryReader br(data);
    while (br.Ok() && !br.AtEnd()) {
        // The input steers itself: one byte picks the reader, which then takes the bytes after it.
        // A byte of 13 gives 1, an int list.
        switch (br.ReadByte() % 6) {
            case 0:
                br.ReadString();
                break;
            case 1:
                br.ReadInt32List();
                break;
            case 2:
                br.ReadList<USER_INFO_RECORD>();
                break;
            case 3:
                br.ReadDateTime();
                break;
            case 4:
                // The count is the next input byte, so it can ask for more elements than the data
                // holds.
                br.ReadInt32Array(br.ReadByte());
                break;
            default:
                br.ReadVector3();
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::uint32_t key = 0;
    // The key is the first four bytes, lowest first, and they stay in the buffer as well. Bytes 1,
    // 2, 0, 0 give 513; shorter input leaves the key 0.
    if (size >= 4)
        key = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<std::uint32_t>(data[3]) << 24);

    RunReadSteps<S2CRegistry>({bytes.begin(), bytes.end()}, 0);
    RunReadSteps<S2CRegistry>({bytes.begin(), bytes.end()}, key);
    RunReadSteps<C2SRegistry>({bytes.begin(), bytes.end()}, key);
    RunPieces<S2CRegistry>(bytes, key, 1 + (size % 7));

    ParseAsEveryType<S2CMessage, S2CRegistry>(bytes);
    ParseAsEveryType<C2SMessage, C2SRegistry>(bytes);
    ReadPrimitives(bytes);
    return 0;
}
