// The whole client without a window, in the lobby, fed what a server could send: each input is a
// script of steps, each step one op byte, a little-endian length and that many bytes:
//   0  a server message: id (2 bytes), then the body, framed and scrambled with the connection's key
//   1  raw bytes into the connection's receive buffer
//   2  frames pass (the byte's count, at 15 per second: slower frames play the same game in
//      fewer steps), so queued match events, popups and scene loads run
// The bytes go through the connection's own read step (ChannelSocket::OnRead) to the receiver and
// every handler registered for them. A connection the bytes close is replaced by a fresh one, as
// a reconnect would. Nothing may crash, hang or read out of bounds.
// fuzz/seeds/MakeSeeds.cpp writes the seeds from what a real server sends in its flows.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "Framing.h"
#include "app/ClientApp.h"
#include "base/Log.h"
#include "network/ChannelSocket.h"
#include "network/NetworkHandler.h"
#include "runtime/Test.h"
#include "runtime/services/FileResources.h"
#include "shell/MainUserDataInfo.h"
#include "shell/SceneControlManager.h"

namespace {

// The connection's read step without a socket under it.
class FuzzChannel : public ChannelSocket {
public:
    int Read(std::uint8_t* stream, int size) { return OnRead(stream, size); }
    bool Closed() const { return CloseCode().has_value(); }
};

constexpr float FrameTime = 1.f / 15.f;
// More frames than this per input (two minutes of play) only make the run slower.
constexpr int FrameBudget = 1800;
// The client's receive buffer.
constexpr std::size_t BufferSize = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    base::SetLogLevel("off");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rt::Services services = rt::MakeTestServices();
    services.resources = std::make_unique<rt::FileResources>();
    rt::Runtime runtime{std::move(services)};
    ClientOptions options;
    options.cdnUrl = "http://127.0.0.1:9";
    PrepareClient(runtime, options);
    rt::Test::StepFrames(runtime, 2);
    SceneControlManager::Get().ChangeScene(SCENE_TYPE::Scene_Lobby);
    rt::Test::StepFrames(runtime, 3);

    auto channel = std::make_unique<FuzzChannel>();
    auto attach = [&] {
        if (NetworkHandler* network = NetworkHandler::Get()) channel->SetNetworkUI(&network->UI());
    };
    attach();
    std::vector<std::uint8_t> buffer;
    auto readAll = [&] {
        while (!buffer.empty()) {
            const int used = channel->Read(buffer.data(), static_cast<int>(buffer.size()));
            if (used == 0) break;
            if (used < 0 || used > static_cast<int>(buffer.size()) || channel->Closed()) {
                buffer.clear();
                break;
            }
            buffer.erase(buffer.begin(), buffer.begin() + used);
        }
        // A read step that never consumes a full buffer cannot make progress on this stream.
        if (buffer.size() >= BufferSize) buffer.clear();
        if (channel->Closed()) {
            channel = std::make_unique<FuzzChannel>();
            attach();
        }
    };

    int frames = 0;
    std::span<const std::uint8_t> in(data, size);
    while (in.size() >= 3) {
        const std::uint8_t op = in[0];
        const std::size_t n = std::min<std::size_t>(in[1] | (in[2] << 8), in.size() - 3);
        const auto payload = in.subspan(3, n);
        in = in.subspan(3 + n);
        switch (op % 3) {
            case 0:
                if (payload.size() >= 2 && payload.size() - 2 <= HEADER::MAX_PACKET_SIZE - HEADER::SIZE) {
                    const auto id = static_cast<std::uint16_t>(payload[0] | (payload[1] << 8));
                    const auto packet = fuzzscript::Frame(id, payload.subspan(2), channel->GetPrivateKey());
                    buffer.insert(buffer.end(), packet.begin(), packet.end());
                    readAll();
                }
                break;
            case 1:
                buffer.insert(buffer.end(), payload.begin(),
                              payload.begin() + static_cast<std::ptrdiff_t>(
                                                    std::min(payload.size(), BufferSize - buffer.size())));
                readAll();
                break;
            default: {
                const int want = payload.empty() ? 1 : payload[0];
                const int step = std::min(want, FrameBudget - frames);
                if (step > 0) rt::Test::StepFrames(runtime, step, FrameTime);
                frames += std::max(step, 0);
                break;
            }
        }
    }
    rt::Test::StepFrames(runtime, 2);
    return 0;
}
