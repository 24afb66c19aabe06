/*
 * Builds a script in memory as a flat run of bytes, which Run later plays in the order the calls
 * were made. Every helper ends in Step, which appends one record and returns the writer, so calls
 * chain. Requests with known contents are serialised here, while replies only name what to answer,
 * and the runner fills in what the server told that session. Run opens session 0 itself, so a
 * script can start with a sign-in.
 */
#pragma once
// Writes the scripts ServerScript.h runs, step by step, for seeds and fixed runs.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ServerScript.h"
#include "protocol/BuddyMessages.h"
#include "protocol/GameMessages.h"
#include "protocol/LoginMessages.h"
#include "protocol/RewardMessages.h"
#include "protocol/RoomMessages.h"

namespace fuzzscript {

inline constexpr std::uint8_t Guest = 2;

class ScriptWriter {
public:
    // The length goes low byte first, so 300 bytes are written as 44, 1. Two bytes hold it, so a
    // payload must not exceed 65535.
    ScriptWriter& Step(Op op, std::span<const std::uint8_t> payload = {}) {
        bytes.push_back(op);
        bytes.push_back(static_cast<std::uint8_t>(payload.size() & 0xff));
        bytes.push_back(static_cast<std::uint8_t>(payload.size() >> 8));
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        return *this;
    }
    template <class Msg>
    ScriptWriter& Send(const Msg& msg) {
        // Only the id and body are stored; Run adds the header and scrambles with the key the
        // session has when the step plays.
        const auto id = static_cast<std::uint16_t>(Msg::Id);
        std::vector<std::uint8_t> payload = {static_cast<std::uint8_t>(id & 0xff),
                                             static_cast<std::uint8_t>(id >> 8)};
        const auto body = Body(msg);
        payload.insert(payload.end(), body.begin(), body.end());
        return Step(Message, payload);
    }
    ScriptWriter& OpenSession() { return Step(Open); }
    // Sessions are numbered from 0 in the order they open, and Run takes the index modulo the
    // number opened. Opening a session already makes it current.
    ScriptWriter& SwitchTo(int session) {
        const std::uint8_t b[] = {static_cast<std::uint8_t>(session)};
        return Step(Switch, b);
    }
    // Each value is kept in one byte, so both must lie in 0 to 255.
    ScriptWriter& Wait(int hours, int seconds) {
        const std::uint8_t b[] = {static_cast<std::uint8_t>(hours), static_cast<std::uint8_t>(seconds)};
        return Step(Clocks, b);
    }
    ScriptWriter& Leave() { return Step(GoAway); }
    // Only SelectListed uses choice, modulo the number of listed tokens: with three tokens, 4
    // picks the second.
    ScriptWriter& Reply(AnswerKind kind, int choice = 0) {
        const std::uint8_t b[] = {kind, static_cast<std::uint8_t>(choice)};
        return Step(Answer, b);
    }
    ScriptWriter& SweepIdle() { return Step(Sweep); }

    ScriptWriter& KeyExchange(int packetVersion = 1) {
        CS_ENCRYPT_KEY_REQ key;
        key.iClientPacketVersion = packetVersion;
        return Send(key);
    }
    ScriptWriter& SignIn(const std::string& id) {
        CS_LOGIN_REQ login;
        login.bFlatformType = Guest;
        login.szFlatformId = id;
        return KeyExchange().Send(login);
    }
    // A new account: the sign-in finds none, the registration makes it.
    ScriptWriter& SignUp(const std::string& id, const std::string& nickname) {
        SignIn(id);
        CS_MEMBER_REGIST_REQ reg;
        reg.bFlatformType = Guest;
        reg.szPlatformId = id;
        reg.szNickname = nickname;
        reg.szNationCode = "KR";
        reg.bAvatarIcon = 1;
        return Send(reg);
    }
    // One turn of the current session's seat as the client plays it.
    ScriptWriter& PlayTurn(int choice = 0) {
        CS_GAME_GAUGE_ACTION gauge;
        gauge.byWaitSec = 10;
        // TurnNext comes last because it sends the check code from the latest turn finish this
        // session heard.
        return Send(gauge).Reply(Roll).Reply(SelectListed, choice).Reply(TurnNext);
    }

    std::vector<std::uint8_t> bytes;
};

}  // namespace fuzzscript
