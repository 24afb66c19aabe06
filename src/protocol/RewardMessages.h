/*
 * Describes the reward requests and their answers as structs that list their members in wire order
 * through Fields, one list for reading and writing. The requests are empty or a single byte that
 * selects a variant. The answers carry amounts together with the remaining counts and waiting
 * times, and only the spin answer has an error code that shortens its body. Widths come from the
 * member types, so changing a type changes the protocol.
 */
#pragma once
// Lobby entry, daily bonus, video rewards and the spin wheel.
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/C2S.h"
#include "protocol/ChannelRecords.h"
#include "protocol/S2C.h"
#include "protocol/XBinaryRecord.h"

// Asks for the lobby counters; the body is empty, so the packet is just its 14-byte header.
struct CS_LOBBY_ENTER_REQ : XBinaryRecord<CS_LOBBY_ENTER_REQ> {
    static constexpr C2S Id = C2S::CS_LOBBY_ENTER_REQ;

    template <class IO>
    void Fields(IO&) {}
    bool operator==(const CS_LOBBY_ENTER_REQ&) const = default;
};

// Claims the daily bonus, with one byte telling whether it is doubled.
struct CS_DAILY_BONUS_REQ : XBinaryRecord<CS_DAILY_BONUS_REQ> {
    static constexpr C2S Id = C2S::CS_DAILY_BONUS_REQ;

    std::uint8_t byIsAction = 0;  // 0 as offered; 1 after a doubling video

    template <class IO>
    void Fields(IO& io) {
        io(byIsAction);
    }
    bool operator==(const CS_DAILY_BONUS_REQ&) const = default;
};

// Claims the reward for a video in the chosen currency.
struct CS_ADS_REWARD_REQ : XBinaryRecord<CS_ADS_REWARD_REQ> {
    static constexpr C2S Id = C2S::CS_ADS_REWARD_REQ;

    std::uint8_t byIsCrystal = 0;  // 0 coins; 1 crystals

    template <class IO>
    void Fields(IO& io) {
        io(byIsCrystal);
    }
    bool operator==(const CS_ADS_REWARD_REQ&) const = default;
};

// Asks for one spin; the byte is a kind, not a yes or no, as its values are 0 and 2.
struct CS_SPIN_REQ : XBinaryRecord<CS_SPIN_REQ> {
    static constexpr C2S Id = C2S::CS_SPIN_REQ;

    std::uint8_t byIsSpinType = 0;  // 0 a free spin; 2 a spin earned by a video

    template <class IO>
    void Fields(IO& io) {
        io(byIsSpinType);
    }
    bool operator==(const CS_SPIN_REQ&) const = default;
};

// Daily bonus, video and spin counters on the first lobby visit.
struct SC_LOBBY_ENTER_RES : XBinaryRecord<SC_LOBBY_ENTER_RES> {
    static constexpr S2C Id = S2C::SC_LOBBY_ENTER_RES;

    // Two bytes on the wire despite the by prefix, which elsewhere in this struct marks one-byte
    // members.
    std::int16_t byDayCount = 0;
    std::int32_t iDailyBonusCoin = 0;
    std::int32_t iNextDailyBonusCoin = 0;
    std::uint8_t byAdsFreeCount = 0;
    std::int32_t iAdsNextWaitSec = 0;
    std::int32_t iAdsRewardCoin = 0;
    // Must stay in place: without it the members after it would be read one byte too early.
    std::uint8_t byReserved = 0;  // not used by the client
    std::int16_t sMaxBuddiesCount = 0;
    std::uint8_t bySpinFreeCount = 0;
    std::int32_t iSpinNextWaitSec = 0;
    std::uint8_t byAdsCrystalFreeCount = 0;
    std::int32_t iAdsCrystalNextWaitSec = 0;
    std::int32_t iAdsRewardCrystal = 0;
    std::uint8_t bySpinAdsCount = 0;
    std::int32_t iSpinAdsNextWaitSec = 0;

    template <class IO>
    void Fields(IO& io) {
        // The fifteen members add up to 41 bytes, so the packet's len is 55. Coin videos, crystal
        // videos and video spins each have their own count and wait, and a swap of two waits would
        // go unnoticed by the parser.
        io(byDayCount, iDailyBonusCoin, iNextDailyBonusCoin, byAdsFreeCount, iAdsNextWaitSec, iAdsRewardCoin,
           byReserved, sMaxBuddiesCount, bySpinFreeCount, iSpinNextWaitSec, byAdsCrystalFreeCount,
           iAdsCrystalNextWaitSec, iAdsRewardCrystal, bySpinAdsCount, iSpinAdsNextWaitSec);
    }
    bool operator==(const SC_LOBBY_ENTER_RES&) const = default;
};

// The coins granted and the next bonus, then two view counters; always 4 + 4 + 1 + 1 = 10 bytes.
struct SC_DAILY_BONUS_RES : XBinaryRecord<SC_DAILY_BONUS_RES> {
    static constexpr S2C Id = S2C::SC_DAILY_BONUS_RES;

    std::int32_t iBonusCoin = 0;
    std::int32_t iNextBonusCoin = 0;
    std::uint8_t byViewCount = 0;
    std::uint8_t byRemainView = 0;

    template <class IO>
    void Fields(IO& io) {
        io(iBonusCoin, iNextBonusCoin, byViewCount, byRemainView);
    }
    bool operator==(const SC_DAILY_BONUS_RES&) const = default;
};

// Repeats the currency byte of the request, so the answer can be understood without remembering
// what was asked.
struct SC_ADS_REWARD_RES : XBinaryRecord<SC_ADS_REWARD_RES> {
    static constexpr S2C Id = S2C::SC_ADS_REWARD_RES;

    std::uint8_t byIsCrystal = 0;
    std::int32_t iReward = 0;
    std::uint8_t byFreeAdsCount = 0;
    std::int32_t iAdsNextWaitSec = 0;
    std::int32_t iAdsRewardCoin = 0;
    std::uint8_t byReserved = 0;  // not used by the client

    template <class IO>
    void Fields(IO& io) {
        io(byIsCrystal, iReward, byFreeAdsCount, iAdsNextWaitSec, iAdsRewardCoin, byReserved);
    }
    bool operator==(const SC_ADS_REWARD_RES&) const = default;
};

// A spin's slot and the new counters; three bytes when refused.
struct SC_SPIN_RES : XBinaryRecord<SC_SPIN_RES> {
    static constexpr S2C Id = S2C::SC_SPIN_RES;

    std::uint8_t byIsSpinType = 0;
    std::int16_t sErrorCode = 0;
    std::uint8_t byIndex = 0;
    std::int32_t iGameMoney = 0;
    std::uint8_t bySpinFreeCount = 0;
    std::int32_t iSpinNextWaitSec = 0;
    std::uint8_t bySpinAdsCount = 0;
    std::int32_t iSpinAdsNextWaitSec = 0;

    template <class IO>
    void Fields(IO& io) {
        // The spin type comes before the code, so even a refusal says which kind of spin it
        // concerns. Both must be read before the test below.
        io(byIsSpinType, sErrorCode);
        // A refusal ends after 1 + 2 bytes, leaving the slot and counters at 0 on the reading
        // side; those zeros are not real counts. A granted spin adds 15 bytes, 18 in all.
        if (sErrorCode != 0) return;
        io(byIndex, iGameMoney, bySpinFreeCount, iSpinNextWaitSec, bySpinAdsCount, iSpinAdsNextWaitSec);
    }
    bool operator==(const SC_SPIN_RES&) const = default;
};
