// Writes the seeds of the server and client message targets into CORPUS_DIR (fuzz/corpus):
//   server_dispatch/  scripts of client steps: each request of a signed-in account, and flows
//                     (a public match with bots, a friend room of two, a rejoin, the lobby's
//                     rewards over days, a match against the computer)
//   client_messages/  what the real server sent the first client in those flows, as the client
//                     target's steps with frames between, and every server message once
//   server_settings/  the settings as the server prints them, and small files of a few sections
//   lookup_json/      the live-server lookup's answer as the server writes it, quoted as a load
//                     balancer may pass it on, and a refusal
// The flows run against the server object itself, so the client's seeds are real packets. The
// output is the same every time, but for the waits the lobby's answers count from the wall
// clock. Usage: make_fuzz_seeds CORPUS_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "ScriptWriter.h"
#include "base/Log.h"
#include "protocol/PacketAssembler.h"
#include "server/HttpService.h"

namespace {

using fuzzscript::ScriptWriter;

void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

void WriteFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The client target's steps: a message (id, body) and frames.
void ClientMessage(std::vector<std::uint8_t>& out, std::uint16_t id, std::span<const std::uint8_t> body) {
    const std::size_t n = body.size() + 2;
    out.insert(out.end(), {0, static_cast<std::uint8_t>(n & 0xff), static_cast<std::uint8_t>(n >> 8),
                           static_cast<std::uint8_t>(id & 0xff), static_cast<std::uint8_t>(id >> 8)});
    out.insert(out.end(), body.begin(), body.end());
}
void ClientFrames(std::vector<std::uint8_t>& out, int frames) {
    while (frames > 0) {
        const int n = std::min(frames, 255);
        out.insert(out.end(), {2, 1, 0, static_cast<std::uint8_t>(n)});
        frames -= n;
    }
}

// Runs a script against the server and keeps what session 0 heard, as the client target's steps:
// each packet's plain body, with frames after each step that sent something and after each wait
// (up to five seconds of them, so that the client's animations and time-outs run).
std::vector<std::uint8_t> RunAndListen(const std::vector<std::uint8_t>& script) {
    std::vector<std::uint8_t> client;
    std::uint32_t key = 0;
    bool heard = false;
    const fuzzscript::WriteObserver observer = [&](int session, std::span<const std::uint8_t> bytes) {
        if (session != 0) return;
        std::vector<std::uint8_t> packet(bytes.begin(), bytes.end());
        std::vector<std::uint8_t> plain = packet;
        HEADER header = PacketAssembler::OpenPacket(plain, key);
        auto read = S2CRegistry::ReadStep(packet, key);
        if (read.status != PacketStatus::Ok) {
            plain.assign(bytes.begin(), bytes.end());
            header = PacketAssembler::OpenPacket(plain, 0);
        }
        if (header.pktId == static_cast<std::uint16_t>(S2C::SC_ENCRYPT_KEY_RES)) {
            std::vector<std::uint8_t> again(bytes.begin(), bytes.end());
            if (auto r = S2CRegistry::ReadStep(again, 0); r.status == PacketStatus::Ok) {
                auto answer = std::get<SC_ENCRYPT_KEY_RES>(*r.message);
                key = static_cast<std::uint32_t>(answer.iEncryptKey);
                // The server draws its key at random; the client target scrambles with whatever
                // key it was given, so the seed carries a fixed one and comes out the same.
                answer.iEncryptKey = 0x5EED5EED;
                ClientMessage(client, header.pktId, fuzzscript::Body(answer));
                heard = true;
                return;
            }
        }
        ClientMessage(client, header.pktId, std::span(plain).subspan(HEADER::SIZE));
        heard = true;
    };
    std::vector<std::uint8_t> withFrames;
    const fuzzscript::StepObserver afterStep = [&](std::uint8_t op, std::span<const std::uint8_t> payload) {
        const int seconds = op == fuzzscript::Clocks && payload.size() >= 2 ? payload[1] : 0;
        const int frames = std::min(seconds, 5) * 15;
        if (heard) {
            withFrames.insert(withFrames.end(), client.begin(), client.end());
            ClientFrames(withFrames, std::max(frames, 3));
        } else {
            ClientFrames(withFrames, frames);
        }
        client.clear();
        heard = false;
    };
    fuzzscript::Run(script, observer, fuzzscript::FuzzSettings(), afterStep);
    return withFrames;
}

// Every request a signed-in account can send, each with a plausible body.
std::map<std::string, ScriptWriter> Requests() {
    std::map<std::string, ScriptWriter> out;
    auto signedUp = [] {
        ScriptWriter w;
        w.SignUp("seed1", "Seeder");
        return w;
    };
    out["req_alive"] = signedUp().Send(CS_CLIENT_ALIVE_SND{});
    {
        CS_MEMBER_EDIT_REQ edit;
        edit.szNationCode = "FR";
        edit.szPicImgUrl = "https://pictures.example/p.png";
        edit.bAvatarIcon = 3;
        out["req_member_edit"] = signedUp().Send(edit);
    }
    {
        CS_MY_BUDDY_ID_REGIST social;
        social.byPlatformType = 3;
        social.szPlatformId = "fb-1";
        out["req_buddy_id"] = signedUp().Send(social);
    }
    {
        CS_CONNECTACCOUNT_REQ connect;
        connect.byPlatformType = 4;
        connect.strPlatformId = "gp-1";
        out["req_connect_account"] = signedUp().Send(connect);
    }
    {
        CS_ROOM_MAKE_REQ make;
        make.iBetMoney = 1;
        make.byMaxPlayer = 4;
        make.byMyColor = 2;
        out["req_room_make_exit"] = signedUp().Send(make).Send(CS_ROOM_EXIT_REQ{});
    }
    {
        CS_ROOM_JOIN_REQ join;
        join.iRoomNumber = 123456;
        out["req_room_join_missing"] = signedUp().Send(join);
    }
    out["req_room_start_alone"] = signedUp().Send(CS_ROOM_GAME_START_REQ{});
    out["req_play_info_alone"] = signedUp().Send(CS_ROOM_PLAY_INFO_ALL_REQ{});
    {
        CS_ROOM_CHAT_REQ chat;
        chat.byChatType = 1;
        chat.sChatContents = 3;
        out["req_chat_alone"] = signedUp().Send(chat);
    }
    {
        ScriptWriter w = signedUp();
        CS_GAME_DICE_ROLL roll;
        roll.byDiceGague = 104;
        CS_GAME_SELECT_MARKER choice;
        choice.byMarkerIndex = 21;
        CS_GAME_TURN_NEXT next;
        next.iCheckCode = 7;
        CS_GAME_DICE_AUTO_ROLL automatic;
        automatic.byOnOff = 1;
        w.Send(CS_GAME_LOAD_FIN{})
            .Send(CS_GAME_GAUGE_ACTION{})
            .Send(roll)
            .Send(choice)
            .Send(next)
            .Send(automatic);
        out["req_game_outside_match"] = w;
    }
    {
        CS_PLAY_COM_END end;
        end.byPlayerCount = 4;
        end.byRank = 1;
        out["req_com_match"] = signedUp().Send(CS_PLAY_COM_START{}).Wait(0, 120).Send(end);
    }
    {
        CS_BUDDIES_REGIST_REQ add;
        add.iTargetUid = 999;
        CS_BUDDIES_ACCEPT_REQ accept;
        accept.iTargetUid = 999;
        accept.byAccept = 1;
        CS_BUDDIES_DELETE_REQ remove;
        remove.iTargetUid = 999;
        CS_BUDDY_INVITE_REQ invite;
        invite.iTargetUid = 999;
        out["req_buddies_unknown"] =
            signedUp().Send(CS_BUDDIES_LIST_REQ{}).Send(add).Send(accept).Send(remove).Send(invite);
    }
    {
        ScriptWriter w = signedUp();
        CS_ADS_REWARD_REQ coins;
        CS_ADS_REWARD_REQ crystals;
        crystals.byIsCrystal = 1;
        CS_SPIN_REQ free;
        CS_SPIN_REQ video;
        video.byIsSpinType = 2;
        w.Send(CS_LOBBY_ENTER_REQ{}).Send(CS_DAILY_BONUS_REQ{}).Send(CS_DAILY_BONUS_REQ{});
        w.Send(coins).Send(crystals).Send(free).Send(video).Wait(0, 200).Send(coins);
        for (int day = 0; day < 3; ++day) w.Wait(24, 0).Send(CS_LOBBY_ENTER_REQ{}).Send(CS_DAILY_BONUS_REQ{});
        out["req_rewards_days"] = w;
    }
    return out;
}

std::map<std::string, ScriptWriter> Flows() {
    std::map<std::string, ScriptWriter> out;
    CS_ROOM_MATCH_REQ publicMatch;
    publicMatch.iBetIndex = 1;
    publicMatch.byMaxPlayer = 2;
    publicMatch.byMyColor = 1;
    {
        ScriptWriter w;
        w.SignUp("solo1", "Solo").Send(publicMatch).Wait(0, 5).Send(CS_GAME_LOAD_FIN{}).Wait(0, 1);
        for (int turn = 0; turn < 16; ++turn) w.PlayTurn(turn).Wait(0, 3);
        out["flow_public_bots"] = w;
    }
    {
        ScriptWriter w;
        CS_ROOM_MAKE_REQ make;
        make.iBetMoney = 1;
        make.byMaxPlayer = 2;
        make.byMyColor = 3;
        CS_ROOM_CHAT_REQ chat;
        chat.byChatType = 1;
        chat.sChatContents = 2;
        w.SignUp("host1", "Host").Send(make);
        w.OpenSession().SignUp("guest1", "Guest").Reply(fuzzscript::JoinHeardRoom).Send(chat);
        w.SwitchTo(0).Send(CS_ROOM_GAME_START_REQ{}).Send(CS_GAME_LOAD_FIN{});
        w.SwitchTo(1).Send(CS_GAME_LOAD_FIN{}).Wait(0, 1);
        for (int turn = 0; turn < 12; ++turn) {
            w.SwitchTo(0).PlayTurn(turn).SwitchTo(1).PlayTurn(turn + 1).Wait(0, 2);
        }
        w.SwitchTo(1).Send(CS_ROOM_EXIT_REQ{}).Wait(0, 5).SwitchTo(0).Send(CS_LOBBY_ENTER_REQ{});
        out["flow_friend_room"] = w;
    }
    {
        ScriptWriter w;
        w.SignUp("back1", "Returner").Send(publicMatch).Wait(0, 5).Send(CS_GAME_LOAD_FIN{});
        for (int turn = 0; turn < 4; ++turn) w.PlayTurn().Wait(0, 3);
        w.Leave().Wait(0, 2).OpenSession().SignIn("back1").Send(CS_ROOM_PLAY_INFO_ALL_REQ{});
        w.Send(CS_GAME_LOAD_FIN{});
        for (int turn = 0; turn < 10; ++turn) w.PlayTurn().Wait(0, 3);
        // Away for good: the seat times out and the match settles.
        w.Leave().Wait(0, 200).Wait(0, 200);
        out["flow_rejoin"] = w;
    }
    {
        ScriptWriter w;
        w.SignUp("idle1", "Idler").Send(publicMatch).Wait(0, 5).Send(CS_GAME_LOAD_FIN{});
        // Never plays: the server rolls and moves for the seat on time-outs.
        for (int k = 0; k < 20; ++k) w.Wait(0, 30);
        w.SweepIdle();
        out["flow_timeouts"] = w;
    }
    return out;
}

// Each server message once, with default fields, and frames after each.
std::vector<std::uint8_t> EveryServerMessage() {
    std::vector<std::uint8_t> out;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (
            [&] {
                using T = std::variant_alternative_t<I, S2CMessage>;
                T msg{};
                const auto body = fuzzscript::Body(msg);
                ClientMessage(out, static_cast<std::uint16_t>(T::Id), body);
                ClientFrames(out, 2);
            }(),
            ...);
    }
    (std::make_index_sequence<std::variant_size_v<S2CMessage>>{});
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_fuzz_seeds CORPUS_DIR\n";
        return 2;
    }
    base::SetLogLevel("off");
    const std::filesystem::path corpus = argv[1];
    for (const auto& [name, script] : Requests()) WriteFile(corpus / "server_dispatch" / name, script.bytes);
    for (const auto& [name, script] : Flows()) {
        WriteFile(corpus / "server_dispatch" / name, script.bytes);
        WriteFile(corpus / "client_messages" / name, RunAndListen(script.bytes));
    }
    WriteFile(corpus / "client_messages" / "req_rewards_days",
              RunAndListen(Requests()["req_rewards_days"].bytes));
    WriteFile(corpus / "client_messages" / "every_message", EveryServerMessage());

    WriteText(corpus / "server_settings" / "printed.ini", server::ServerSettings{}.ToIniText());
    WriteText(corpus / "server_settings" / "operator.ini",
              "; a public server\n[Server]\nBindAddress=0.0.0.0\nPublicHost=play.dorvani.example\n"
              "DayZone=UTC+09:00\nAllowPcIdLogin=off\n\n[Limits]\nRequestsPerSecond=10\nRequestBurst=20\n"
              "\n[Economy]\nDailyBonusCoins=100,200,300\nComReward4=900,300,100,0\n\n[Match]\n"
              "TurnWaitSec=5\nBotFillSec=2\n\n[Buddies]\nMaxBuddies=1\nBuddyPageSize=1\n");
    WriteText(corpus / "server_settings" / "unknown_key.ini",
              "[Server]\nPort=7100\n[Economy]\nStartCoins=-5\n");

    server::ServerSettings lb;
    lb.PublicHost = "play.dorvani.example";
    const std::string lookup = server::HttpService::LookupJson(lb, 7100);
    WriteText(corpus / "lookup_json" / "answer.json", lookup);
    std::string quoted = "\"";
    for (const char c : lookup) quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
    WriteText(corpus / "lookup_json" / "quoted.json", quoted + "\"");
    WriteText(corpus / "lookup_json" / "refused.json", R"({"result":1,"port":0,"msg":"no server"})");
    return 0;
}
