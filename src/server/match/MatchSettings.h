#pragma once
// The timings and prices of rooms and matches. The server fills them from its settings file;
// tests and benchmarks use the defaults or their own.
#include <array>
#include <cstdint>

namespace server::match {

struct MatchSettings {
    std::uint8_t rollWaitSec = 10;    // seconds a seat has for its roll
    std::uint8_t selectWaitSec = 10;  // and for its token choice
    int graceMs = 2000;               // allowance past the client's own timer before the server plays
    int turnNextWaitMs = 6000;        // longest wait for the acknowledgements of a turn
    std::uint8_t waitPoints = 3;      // time-outs a seat may have before it gives up
    std::int32_t chancePriceGem = 5;  // crystals for choosing a face (POPULAR only)
    int botThinkMs = 700;             // a bot's pause before its roll or choice
    int serverPlayMs = 400;           // the pause before the server plays a dropped seat
    int loadWaitMs = 15000;           // longest wait for the match scenes to load
    int botFillMs = 10000;            // a public room waits this long for people, then takes bots
    // Experience by place (1st .. 4th); a seat that gives up gets giveUpExp.
    std::array<std::int32_t, 4> expByPlace{100, 60, 40, 30};
    std::int32_t giveUpExp = 0;
};

}  // namespace server::match
