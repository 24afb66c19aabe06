// dorvani-bot: a headless player for the channel server, on the client's own connection code.

#include <CLI/CLI.hpp>
#include <csignal>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

#include "base/Log.h"
#include "network/ChannelInfo.h"
#include "network/NetworkHandler.h"
#include "network/SocketApi.h"
#include "runtime/Runtime.h"
#include "shell/ConfigManager.h"
#include "tools/OnlineBot.h"

namespace {
// A soak ends bots that outlive it with SIGTERM; they still write what they saw.
volatile std::sig_atomic_t g_stop = 0;
// A handler may do very little safely, so it only sets the flag; the frame loop sees it and leaves
// in the normal way, which lets the result files be written.
void OnStop(int) {
    g_stop = 1;
}
}  // namespace

int main(int argc, char** argv) {
    OnlineBotOptions o;
    std::string host = "127.0.0.1";
    int port = NetworkHandler::DefaultChannelPort;
    int packetVersion = 1;
    int fps = 100;
    int timeoutSec = 1800;
    std::string latencyFile;
    std::string answerFile;
    std::string recordFile;
    std::string statsFile;
    std::string logLevel = "warn";
    CLI::App app{
        "dorvani-bot: signs in to a dorvani-server with an id (registering a nickname when the id is new),\n"
        "then matches by stake, seats and mode or joins a friend room by number, and plays whole matches,\n"
        "choosing tokens as the computer opponent does. Exit code 0 when every match was played.\n"
        "With --duration it plays for a time instead, and with the soak options it chats, gives up, drops\n"
        "its connection and comes back, tallying what it saw for scripts/soak."};
    app.add_option("--id", o.id, "the account's id (a guest id; a new id registers an account)")->required();
    app.add_option("--nickname", o.nickname, "nickname of a new account (default: Bot and the id's letters)");
    app.add_option("--host", host, "the server's address")->capture_default_str();
    app.add_option("--port", port, "the server's channel port")->capture_default_str();
    app.add_option("--packet-version", packetVersion, "the packet version the server speaks")
        ->capture_default_str();
    app.add_option("--stake", o.stake, "the stake row of Table_BetMoney to match at")->capture_default_str();
    app.add_option("--seats", o.seats, "seats of the room to match: 2 or 4")
        ->check(CLI::IsMember({2, 4}))
        ->capture_default_str();
    app.add_option("--mode", o.mode, "0 CLASSIC, 1 POPULAR")
        ->check(CLI::IsMember({0, 1}))
        ->capture_default_str();
    app.add_option("--room", o.room, "join this friend room instead of matching");
    app.add_option("--matches", o.matches, "matches to play before quitting")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_flag("--events", o.events,
                 "print each match on stdout as the offline runner does: a 'match seats=S areas=A "
                 "seat-areas=...' line, "
                 "then 'turn', 'roll', 'move ... capture=... goal', 'giveup seat=i' and a final 'ranking' "
                 "line, with seats "
                 "as the board's list index, tokens 1-4 and cells area:index; after a drop and rejoin a "
                 "'rejoin seat=S' line and one 'at seat=S token=T cell=A:I' line per token of every seat, "
                 "as the board stands");
    app.add_flag("--leave-after-finish", o.leaveAfterFinish,
                 "leave for the lobby as soon as its own seat has finished, while the others play on");
    app.add_option("--fps", fps,
                   "frames per second of the client's loop (the connection is read once a frame)")
        ->check(CLI::Range(1, 2000))
        ->capture_default_str();
    app.add_option("--timeout", timeoutSec, "give up after this many seconds")->capture_default_str();
    app.add_option("--latency-file", latencyFile,
                   "write the milliseconds from each roll to its result here, one a line");
    app.add_option("--duration", o.durationSec,
                   "soak play: match again and again for this many seconds (a match under way is played "
                   "out), in place of --matches");
    app.add_flag("--mix", o.mix, "draw 2 or 4 seats and the mode for each match");
    app.add_option("--chat-rate", o.chatRate, "chance per own turn of a quick-chat phrase or an emoticon")
        ->check(CLI::Range(0.0, 1.0))
        ->capture_default_str();
    app.add_option("--leave-rate", o.leaveRate,
                   "chance per match of giving up at a drawn turn and matching again")
        ->check(CLI::Range(0.0, 1.0))
        ->capture_default_str();
    app.add_option("--drop-rate", o.dropRate,
                   "chance per match of dropping the connection at a drawn turn and coming back (signing "
                   "in again and rejoining)")
        ->check(CLI::Range(0.0, 1.0))
        ->capture_default_str();
    app.add_option("--away-ms", o.awayMs,
                   "longest pause of a dropped bot before it comes back (drawn from a tenth of it up)")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--relog-rate", o.relogRate, "chance after a match of signing out and in again")
        ->check(CLI::Range(0.0, 1.0))
        ->capture_default_str();
    app.add_option("--stall-sec", o.stallSec,
                   "a match or waiting room without news for this long has stalled: reported, then left")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    std::optional<double> thinkMs;
    app.add_option("--think-ms", thinkMs,
                   "pause before each roll and choice (default one frame; a soak draws 0.5 to 1.5 times it)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--seed", o.seed, "seed of the soak's draws (0: made from the id)")->capture_default_str();
    app.add_option("--answer-file", answerFile,
                   "write the milliseconds from each answered request to its answer here, one a line");
    app.add_option("--record-file", recordFile,
                   "append each finished match here: room, wall-clock ms, account ids and ranks in player "
                   "order ('?' unknown), own seat");
    app.add_option("--stats-file", statsFile,
                   "write the tallies here at the end: requests, answers, matches, give-ups, drops, rejoins, "
                   "sign-ins, chats, stalls, 'error CODE COUNT' lines");
    app.add_option("--log-level", logLevel, "trace, debug, info, warn, error, off")->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    base::SetLogLevel(logLevel);
    // Without a pause two bots would play each other as fast as the loopback answers.
    o.thinkMs = thinkMs ? *thinkMs : 1000.0 / fps;

    rt::Runtime runtime;
    // The status record's fields the connection reads; a bot has no packaged status file.
    rt::GameObject* manager = runtime.CreateObject("Manager");
    manager->SetTag("Manager");
    runtime.DontDestroyOnLoad(manager);
    auto* config = manager->AddComponent<ConfigManager>();
    config->mLocalData = ConfigXmlData{};
    config->mLocalData->PacketVersion = packetVersion;
    config->mCDNData = ConfigXmlData{};
    config->mCDNData->ChannelServer = host;
    rt::GameObject* net = NetworkHandler::CreateNetworkObject(runtime);
    auto* handler = net->GetComponent<NetworkHandler>();
    handler->ConnectServerInfo.list_channelinfo = {ChannelInfo{"Dev", 1, host, port, true}};
    handler->Initialize();
    rt::GameObject* botObject = runtime.CreateObject("dorvani-bot");
    runtime.DontDestroyOnLoad(botObject);
    auto* bot = botObject->AddComponent<OnlineBot>(o, std::cout);
    std::ofstream records;
    if (!recordFile.empty()) {
        records.open(recordFile, std::ios::app);
        if (!records) {
            std::cerr << "dorvani-bot: cannot write " << recordFile << '\n';
            return 2;
        }
        bot->SetRecordStream(&records);
    }
    bot->Begin();

    // A frame runs at least every 1/fps seconds and at once when the connection has data, so an
    // answer is read when it arrives and an idle bot sleeps.
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::microseconds(1'000'000 / fps);
    const auto end = Clock::now() + std::chrono::seconds(timeoutSec);
    auto last = Clock::now();
    auto next = last + frame;
    bool timedOut = false;
    std::signal(SIGTERM, OnStop);
    std::signal(SIGINT, OnStop);
    while (!bot->Done() && !g_stop) {
        const auto now = Clock::now();
        runtime.Step(std::chrono::duration<float>(now - last).count());
        last = now;
        ChannelSocket* s = handler->Get_ChannelSocket();
        if (s && s->CloseCode() && !bot->Done() && !bot->Soak()) break;
        if (Clock::now() > end) {
            timedOut = true;
            break;
        }
        if (next <= Clock::now()) next = Clock::now() + frame;
        const int fd = s && s->IsConnected() ? s->Descriptor() : -1;
        if (fd >= 0) {
            const short events =
                static_cast<short>(sock::PollIn | (s->PendingSendBytes() > 0 ? sock::PollOut : 0));
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
            short revents = 0;
            sock::PollOne(fd, events, static_cast<int>(std::max<long long>(0, wait)), &revents);
            if (revents == 0) next += frame;
        } else {
            std::this_thread::sleep_until(next);
            next += frame;
        }
    }
    std::cout.flush();
    if (!latencyFile.empty()) {
        std::ofstream out(latencyFile);
        for (double ms : bot->RollLatencies()) out << ms << '\n';
    }
    if (!answerFile.empty()) {
        std::ofstream out(answerFile);
        for (double ms : bot->AnswerLatencies()) out << ms << '\n';
    }
    if (!statsFile.empty()) {
        std::ofstream out(statsFile);
        bot->WriteStats(out);
        if (timedOut) out << "error time-out 1\n";
        if (g_stop) out << "error stopped 1\n";
    }
    if (bot->Failed()) {
        std::cerr << "dorvani-bot: " << bot->Error() << '\n';
        return 1;
    }
    if (!bot->Done()) {
        std::cerr << "dorvani-bot: "
                  << (timedOut ? "time ran out"
                      : g_stop ? "stopped"
                               : "the connection closed")
                  << " while " << bot->StageName() << " after " << bot->MatchesPlayed();
        if (!bot->Soak()) std::cerr << " of " << o.matches;
        std::cerr << " matches\n";
        return 1;
    }
    handler->Close_Socket();
    return 0;
}
