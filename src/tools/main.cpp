// dorvani-bot: a headless player for the channel server, on the client's own connection code.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include "base/Log.h"
#include "network/ChannelInfo.h"
#include "network/NetworkHandler.h"
#include "runtime/Runtime.h"
#include "shell/ConfigManager.h"
#include "tools/OnlineBot.h"

int main(int argc, char** argv) {
    OnlineBotOptions o;
    std::string host = "127.0.0.1";
    int port = NetworkHandler::DefaultChannelPort;
    int packetVersion = 1;
    int fps = 100;
    int timeoutSec = 1800;
    std::string latencyFile;
    std::string logLevel = "warn";
    CLI::App app{
        "dorvani-bot: signs in to a dorvani-server with an id (registering a nickname when the id is new),\n"
        "then matches by stake, seats and mode or joins a friend room by number, and plays whole matches,\n"
        "choosing tokens as the computer opponent does. Exit code 0 when every match was played."};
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
                 "as the board's list index, tokens 1-4 and cells area:index");
    app.add_option("--fps", fps,
                   "frames per second of the client's loop (the connection is read once a frame)")
        ->check(CLI::Range(1, 2000))
        ->capture_default_str();
    app.add_option("--timeout", timeoutSec, "give up after this many seconds")->capture_default_str();
    app.add_option("--latency-file", latencyFile,
                   "write the milliseconds from each roll to its result here, one a line");
    app.add_option("--log-level", logLevel, "trace, debug, info, warn, error, off")->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    base::SetLogLevel(logLevel);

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
    bot->Begin();

    const auto frame = std::chrono::microseconds(1'000'000 / fps);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSec);
    auto next = std::chrono::steady_clock::now();
    bool timedOut = false;
    while (!bot->Done()) {
        runtime.Step(static_cast<float>(frame.count()) / 1e6f);
        if (ChannelSocket* s = handler->Get_ChannelSocket(); s && s->CloseCode() && !bot->Done()) break;
        if (std::chrono::steady_clock::now() > end) {
            timedOut = true;
            break;
        }
        next += frame;
        std::this_thread::sleep_until(next);
        if (std::chrono::steady_clock::now() > next + frame * 10) next = std::chrono::steady_clock::now();
    }
    std::cout.flush();
    if (!latencyFile.empty()) {
        std::ofstream out(latencyFile);
        for (double ms : bot->RollLatencies()) out << ms << '\n';
    }
    if (bot->Failed()) {
        std::cerr << "dorvani-bot: " << bot->Error() << '\n';
        return 1;
    }
    if (!bot->Done()) {
        std::cerr << "dorvani-bot: " << (timedOut ? "time ran out" : "the connection closed") << " after "
                  << bot->MatchesPlayed() << " of " << o.matches << " matches\n";
        return 1;
    }
    handler->Close_Socket();
    return 0;
}
