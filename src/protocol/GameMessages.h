/*
 * Describes the messages of a running match and of a match against the computer, as records whose
 * Fields lists the members in wire order. Several messages work in pairs: SC_GAME_SELECT_MARKER
 * offers tokens and CS_GAME_SELECT_MARKER names the chosen one, while the check code of
 * SC_GAME_TURN_FINISH goes back in CS_GAME_TURN_NEXT. SC_PLAY_COM_END_RES is the one record here
 * whose length depends on a value in it.
 */
#pragma once
// The running match and matches against the computer.
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/C2S.h"
#include "protocol/ChannelRecords.h"
#include "protocol/S2C.h"
#include "protocol/XBinaryRecord.h"

// The match scene is ready.
struct CS_GAME_LOAD_FIN : XBinaryRecord<CS_GAME_LOAD_FIN> {
    static constexpr C2S Id = C2S::CS_GAME_LOAD_FIN;

    // Nothing follows the id; its arrival is the whole message.
    template <class IO>
    void Fields(IO&) {}
    bool operator==(const CS_GAME_LOAD_FIN&) const = default;
};

// A roll or choice of the user's seat begins.
struct CS_GAME_GAUGE_ACTION : XBinaryRecord<CS_GAME_GAUGE_ACTION> {
    static constexpr C2S Id = C2S::CS_GAME_GAUGE_ACTION;

    // Eight bits wide, so a wait of more than 255 seconds cannot be sent.
    std::uint8_t byWaitSec = 0;

    template <class IO>
    void Fields(IO& io) {
        io(byWaitSec);
    }
    bool operator==(const CS_GAME_GAUGE_ACTION&) const = default;
};

// 0 time ran out, 1 a normal roll, 100 + face a bought face.
struct CS_GAME_DICE_ROLL : XBinaryRecord<CS_GAME_DICE_ROLL> {
    static constexpr C2S Id = C2S::CS_GAME_DICE_ROLL;

    // A bought six is sent as 100 + 6 = 106, while a plain roll is 1. A bare face number is
    // therefore never a valid purchase.
    std::uint8_t byDiceGague = 0;

    template <class IO>
    void Fields(IO& io) {
        io(byDiceGague);
    }
    bool operator==(const CS_GAME_DICE_ROLL&) const = default;
};

// The number is zone * 10 + token, the one MARKER_INFO uses in the offer: token 3 of zone 2 is 23.
// Send that number, not the position in the offered list.
struct CS_GAME_SELECT_MARKER : XBinaryRecord<CS_GAME_SELECT_MARKER> {
    static constexpr C2S Id = C2S::CS_GAME_SELECT_MARKER;

    std::uint8_t byMarkerIndex = 0;  // server token number

    template <class IO>
    void Fields(IO& io) {
        io(byMarkerIndex);
    }
    bool operator==(const CS_GAME_SELECT_MARKER&) const = default;
};

// Acknowledges the end of a turn with the server's check code.
struct CS_GAME_TURN_NEXT : XBinaryRecord<CS_GAME_TURN_NEXT> {
    static constexpr C2S Id = C2S::CS_GAME_TURN_NEXT;

    std::uint8_t byPlayerOrder = 0;
    // Return the code exactly as it was received, in the full 32 bits.
    std::int32_t iCheckCode = 0;

    template <class IO>
    void Fields(IO& io) {
        io(byPlayerOrder, iCheckCode);
    }
    bool operator==(const CS_GAME_TURN_NEXT&) const = default;
};

struct CS_GAME_DICE_AUTO_ROLL : XBinaryRecord<CS_GAME_DICE_AUTO_ROLL> {
    static constexpr C2S Id = C2S::CS_GAME_DICE_AUTO_ROLL;

    std::uint8_t byOnOff = 0;

    template <class IO>
    void Fields(IO& io) {
        io(byOnOff);
    }
    bool operator==(const CS_GAME_DICE_AUTO_ROLL&) const = default;
};

// A match against the computer begins.
struct CS_PLAY_COM_START : XBinaryRecord<CS_PLAY_COM_START> {
    // The id's name ends in _REQ but the struct's does not. The aliases at the end of the file
    // give the struct the longer name too; both names are one type.
    static constexpr C2S Id = C2S::CS_PLAY_COM_START_REQ;

    template <class IO>
    void Fields(IO&) {}
    bool operator==(const CS_PLAY_COM_START&) const = default;
};

// A match against the computer ended; rank 0 while unranked.
struct CS_PLAY_COM_END : XBinaryRecord<CS_PLAY_COM_END> {
    static constexpr C2S Id = C2S::CS_PLAY_COM_END_REQ;

    std::uint8_t byPlayerCount = 0;
    // Leaving a four-player match before being placed gives a count of 4 and a rank of 0, so 0
    // must not be read as a finishing place.
    std::uint8_t byRank = 0;

    template <class IO>
    void Fields(IO& io) {
        io(byPlayerCount, byRank);
    }
    bool operator==(const CS_PLAY_COM_END&) const = default;
};

// A seat is to roll; a crystal price of -1 offers no face choice.
struct SC_GAME_TURN_DICE_READY : XBinaryRecord<SC_GAME_TURN_DICE_READY> {
    static constexpr S2C Id = S2C::SC_GAME_TURN_DICE_READY;

    std::uint8_t byPlayerOrder = 0;
    std::uint8_t byWaitSec = 0;
    std::uint8_t byAutoRoll = 0;
    // Signed so that it can hold -1. The default 0 is not the "no offer" value: a sender that
    // wants no face choice has to set -1 itself.
    std::int32_t iChancePriceGem = 0;

    template <class IO>
    void Fields(IO& io) {
        io(byPlayerOrder, byWaitSec, byAutoRoll, iChancePriceGem);
    }
    bool operator==(const SC_GAME_TURN_DICE_READY&) const = default;
};

struct SC_GAME_DICE_RESULT : XBinaryRecord<SC_GAME_DICE_RESULT> {
    static constexpr S2C Id = S2C::SC_GAME_DICE_RESULT;

    std::uint8_t byPlayerOrder = 0;
    std::uint8_t byDiceEye = 0;
    std::uint8_t isServerProc = 0;
    std::uint8_t byChanceEye = 0;

    template <class IO>
    void Fields(IO& io) {
        // isServerProc sits between the two eye values. All four fields are single bytes, so a
        // changed order would still parse and merely give wrong values.
        io(byPlayerOrder, byDiceEye, isServerProc, byChanceEye);
    }
    bool operator==(const SC_GAME_DICE_RESULT&) const = default;
};

// The tokens a seat may choose from.
struct SC_GAME_SELECT_MARKER : XBinaryRecord<SC_GAME_SELECT_MARKER> {
    static constexpr S2C Id = S2C::SC_GAME_SELECT_MARKER;

    std::uint8_t byPlayerOrder = 0;
    // Being listed does not make a token selectable; check enableSelect in each entry.
    std::vector<MARKER_INFO> lstMarkers;
    std::uint8_t byWaitSec = 0;

    template <class IO>
    void Fields(IO& io) {
        io(byPlayerOrder, lstMarkers, byWaitSec);
    }
    bool operator==(const SC_GAME_SELECT_MARKER&) const = default;
};

// Names neither seat nor token, so the client has to know which choice it sent last.
struct SC_GAME_SELECT_MARKER_ERR : XBinaryRecord<SC_GAME_SELECT_MARKER_ERR> {
    static constexpr S2C Id = S2C::SC_GAME_SELECT_MARKER_ERR;

    std::int16_t eErrorCode = 0;

    template <class IO>
    void Fields(IO& io) {
        io(eErrorCode);
    }
    bool operator==(const SC_GAME_SELECT_MARKER_ERR&) const = default;
};

// A token moves, with the tokens it captures.
struct SC_GAME_MARKER_MOVE : XBinaryRecord<SC_GAME_MARKER_MOVE> {
    static constexpr S2C Id = S2C::SC_GAME_MARKER_MOVE;

    std::uint8_t byMarkerIndex = 0;
    // Cell numbers need 16 bits: cell index 12 of zone 3 is 3 * 100 + 12 = 312, more than a byte
    // holds.
    std::int16_t sMapPosStart = 0;
    std::int16_t sMapPosMove = 0;
    // One entry for each captured token, and empty when the move captures none.
    std::vector<CATCH_MARKER_INFO> lstCatchMarkers;
    std::uint8_t isServerProc = 0;

    template <class IO>
    void Fields(IO& io) {
        io(byMarkerIndex, sMapPosStart, sMapPosMove, lstCatchMarkers, isServerProc);
    }
    // The captured tokens are compared in order, so two moves with the same captures listed
    // differently are not equal.
    bool operator==(const SC_GAME_MARKER_MOVE&) const = default;
};

// Gives the points left, not the points taken, so a reader sets its value instead of subtracting,
// and a repeat changes nothing.
struct SC_GAME_WAIT_POINT_DEC : XBinaryRecord<SC_GAME_WAIT_POINT_DEC> {
    static constexpr S2C Id = S2C::SC_GAME_WAIT_POINT_DEC;

    std::uint8_t byPlayerOrder = 0;
    std::uint8_t byRemainPoint = 0;

    template <class IO>
    void Fields(IO& io) {
        io(byPlayerOrder, byRemainPoint);
    }
    bool operator==(const SC_GAME_WAIT_POINT_DEC&) const = default;
};

struct SC_GAME_TURN_FINISH : XBinaryRecord<SC_GAME_TURN_FINISH> {
    static constexpr S2C Id = S2C::SC_GAME_TURN_FINISH;

    std::uint8_t byPlayerOrder = 0;
    std::int32_t iCheckCode = 0;

    template <class IO>
    void Fields(IO& io) {
        io(byPlayerOrder, iCheckCode);
    }
    bool operator==(const SC_GAME_TURN_FINISH&) const = default;
};

// The crystal and coin balances are visited even when byError is set, so a reader must always take
// all four fields. There is no seat field.
struct SC_GAME_DICE_AUTO_ROLL : XBinaryRecord<SC_GAME_DICE_AUTO_ROLL> {
    static constexpr S2C Id = S2C::SC_GAME_DICE_AUTO_ROLL;

    std::uint8_t byOnOff = 0;
    std::uint8_t byError = 0;
    std::int32_t iCash = 0;
    std::int32_t iGameMoney = 0;

    template <class IO>
    void Fields(IO& io) {
        io(byOnOff, byError, iCash, iGameMoney);
    }
    bool operator==(const SC_GAME_DICE_AUTO_ROLL&) const = default;
};

// Carries only the seat and the kind of giving up; rank and rewards belong to
// SC_GAME_PLAYER_FINISH.
struct SC_GAME_PLAYER_GIVEUP : XBinaryRecord<SC_GAME_PLAYER_GIVEUP> {
    static constexpr S2C Id = S2C::SC_GAME_PLAYER_GIVEUP;

    std::uint8_t byPlayerOrder = 0;
    std::uint8_t byGiveUpType = 0;

    template <class IO>
    void Fields(IO& io) {
        io(byPlayerOrder, byGiveUpType);
    }
    bool operator==(const SC_GAME_PLAYER_GIVEUP&) const = default;
};

// A seat has finished: its rank, rewards and new totals.
struct SC_GAME_PLAYER_FINISH : XBinaryRecord<SC_GAME_PLAYER_FINISH> {
    static constexpr S2C Id = S2C::SC_GAME_PLAYER_FINISH;

    std::uint8_t byPlayerOrder = 0;
    std::uint8_t byRankOrder = 0;
    std::int32_t iRewardGameMoney = 0;
    // The gain from this match; iExp below is the total.
    std::int32_t iRewardExp = 0;
    std::int16_t sLevel = 0;
    std::int32_t iExp = 0;
    // With iExpMaxThisLevel this bounds the current level. Bounds of 100 and 300 with iExp 150 put
    // the player at (150 - 100) / (300 - 100), a quarter of the way.
    std::int32_t iExpMinThisLevel = 0;
    std::int32_t iExpMaxThisLevel = 0;
    std::int32_t iWinCount = 0;
    std::int32_t iLoseCount = 0;
    std::int32_t iScore = 0;

    template <class IO>
    void Fields(IO& io) {
        io(byPlayerOrder, byRankOrder, iRewardGameMoney, iRewardExp, sLevel, iExp, iExpMinThisLevel,
           iExpMaxThisLevel, iWinCount, iLoseCount, iScore);
    }
    bool operator==(const SC_GAME_PLAYER_FINISH&) const = default;
};

// Only the room is named here; results arrive seat by seat in SC_GAME_PLAYER_FINISH.
struct SC_GAME_OVER : XBinaryRecord<SC_GAME_OVER> {
    static constexpr S2C Id = S2C::SC_GAME_OVER;

    std::int32_t iRoomNumber = 0;

    template <class IO>
    void Fields(IO& io) {
        io(iRoomNumber);
    }
    bool operator==(const SC_GAME_OVER&) const = default;
};

// A bare result code, so success and failure have the same layout.
struct SC_PLAY_COM_START_RES : XBinaryRecord<SC_PLAY_COM_START_RES> {
    static constexpr S2C Id = S2C::SC_PLAY_COM_START_RES;

    std::int16_t sErrorCode = 0;

    template <class IO>
    void Fields(IO& io) {
        io(sErrorCode);
    }
    bool operator==(const SC_PLAY_COM_START_RES&) const = default;
};

// Reward and totals after a match against the computer.
struct SC_PLAY_COM_END_RES : XBinaryRecord<SC_PLAY_COM_END_RES> {
    static constexpr S2C Id = S2C::SC_PLAY_COM_END_RES;

    std::int16_t sErrorCode = 0;
    std::int32_t iRewardGameMoney = 0;
    std::int32_t iGameMoney = 0;
    std::int32_t iWinCountAI = 0;
    std::int32_t iLoseCountAI = 0;
    std::int32_t iScore = 0;

    template <class IO>
    void Fields(IO& io) {
        // Has to be visited on its own first: when reading, the test below needs the value that
        // this call has just filled in.
        io(sErrorCode);
        // A failure ends the body here. Code 5 is the whole message, while code 0 is followed by
        // the five values. When a failure is read, those members keep what they held, which is 0
        // in a new record.
        if (sErrorCode != 0) return;
        io(iRewardGameMoney, iGameMoney, iWinCountAI, iLoseCountAI, iScore);
    }
    // Compares the totals even after a failure, so a failed record with totals set differs from
    // its copy read back into a new record.
    bool operator==(const SC_PLAY_COM_END_RES&) const = default;
};

using CS_PLAY_COM_START_REQ = CS_PLAY_COM_START;
using CS_PLAY_COM_END_REQ = CS_PLAY_COM_END;
