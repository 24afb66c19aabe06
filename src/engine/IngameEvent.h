/*
 * Turns protocol messages into self-contained values that can wait in one queue as an IngameEvent.
 * Each struct copies its fields from one message type without converting or checking them, so
 * whoever handles the event has to check ranges. The constructors are explicit, so a message can't
 * be put into the variant directly: build the event first. A new kind of event needs both its
 * struct and an entry in the variant. A default-made IngameEvent holds the first alternative,
 * GameTurnDiceReadyEvent.
 */
#pragma once
// The match events of an online match, one per server message of the running match, with the
// message's fields under the same names. The queue (IngamePacketManager) carries them out in
// arrival order.
#include <cstdint>
#include <variant>
#include <vector>

#include "protocol/ChannelRecords.h"
#include "protocol/GameMessages.h"

// The default of -1 for chancePrice matters: an event built without a message offers no chance
// button, whereas 0 would read as a price.
struct GameTurnDiceReadyEvent {
    std::uint8_t byPlayerOrder = 0;
    std::uint8_t byWaitSec = 0;
    std::int32_t chancePrice = -1;  // crystals for a chosen face; -1 hides the chance button
    explicit GameTurnDiceReadyEvent(const SC_GAME_TURN_DICE_READY& m)
        : byPlayerOrder(m.byPlayerOrder), byWaitSec(m.byWaitSec), chancePrice(m.iChancePriceGem) {}
    GameTurnDiceReadyEvent() = default;
};

struct GameDiceResultEvent {
    std::uint8_t byPlayerOrder = 0;
    std::uint8_t byDiceEye = 0;
    // Kept as the byte that arrived, not as a bool.
    std::uint8_t isServerProc = 0;
    explicit GameDiceResultEvent(const SC_GAME_DICE_RESULT& m)
        : byPlayerOrder(m.byPlayerOrder), byDiceEye(m.byDiceEye), isServerProc(m.isServerProc) {}
    GameDiceResultEvent() = default;
};

struct GameSelectMarkerEvent {
    std::uint8_t byPlayerOrder = 0;
    // The list is copied, so the event stays valid after the message is gone.
    std::vector<MARKER_INFO> lstMarkers;
    std::uint8_t byWaitSec = 0;
    explicit GameSelectMarkerEvent(const SC_GAME_SELECT_MARKER& m)
        : byPlayerOrder(m.byPlayerOrder), lstMarkers(m.lstMarkers), byWaitSec(m.byWaitSec) {}
    GameSelectMarkerEvent() = default;
};

struct GameSelectMarkerErrEvent {
    // Signed and passed on as received; the event names no seat.
    std::int16_t eErrorCode = 0;
    explicit GameSelectMarkerErrEvent(const SC_GAME_SELECT_MARKER_ERR& m) : eErrorCode(m.eErrorCode) {}
    GameSelectMarkerErrEvent() = default;
};

struct GameMarkerMoveEvent {
    // No seat order comes with a move, so the handler must know from elsewhere whose token this
    // index means.
    std::uint8_t byMarkerIndex = 0;
    std::int16_t sMapPosStart = 0;
    std::int16_t sMapPosMove = 0;
    // Tokens caught by this move travel in the same event, so the move and its captures are
    // handled together; an empty list means none were caught.
    std::vector<CATCH_MARKER_INFO> lstCatchMarkers;
    std::uint8_t isServerProc = 0;
    explicit GameMarkerMoveEvent(const SC_GAME_MARKER_MOVE& m)
        : byMarkerIndex(m.byMarkerIndex),
          sMapPosStart(m.sMapPosStart),
          sMapPosMove(m.sMapPosMove),
          lstCatchMarkers(m.lstCatchMarkers),
          isServerProc(m.isServerProc) {}
    GameMarkerMoveEvent() = default;
};

struct GameWaitPointEvent {
    std::uint8_t byPlayerOrder = 0;
    std::uint8_t byRemainPoint = 0;
    explicit GameWaitPointEvent(const SC_GAME_WAIT_POINT_DEC& m)
        : byPlayerOrder(m.byPlayerOrder), byRemainPoint(m.byRemainPoint) {}
    GameWaitPointEvent() = default;
};

struct GameTurnFinishEvent {
    std::uint8_t byPlayerOrder = 0;
    // Carried through as a raw number, with no meaning given to it here.
    std::int32_t iCheckCode = 0;
    explicit GameTurnFinishEvent(const SC_GAME_TURN_FINISH& m)
        : byPlayerOrder(m.byPlayerOrder), iCheckCode(m.iCheckCode) {}
    GameTurnFinishEvent() = default;
};

struct GamePlayerGiveUpEvent {
    std::uint8_t byPlayerOrder = 0;
    // Also a raw code, kept apart from the seat in byPlayerOrder.
    std::uint8_t byGiveUpType = 0;
    explicit GamePlayerGiveUpEvent(const SC_GAME_PLAYER_GIVEUP& m)
        : byPlayerOrder(m.byPlayerOrder), byGiveUpType(m.byGiveUpType) {}
    GamePlayerGiveUpEvent() = default;
};

// Also a seat's result record (Player::finishData), read by the result screens.
struct GamePlayerFinishEvent {
    // Neighbouring fields share a type, so swapping two in the constructor would still compile;
    // keep each one paired with the message field of the same name. Members are initialised in the
    // order they are declared, so keep the list in that order too.
    std::uint8_t byPlayerOrder = 0;
    std::uint8_t byRankOrder = 0;
    std::int32_t iRewardGameMoney = 0;
    std::int32_t iRewardExp = 0;
    std::int16_t sLevel = 0;
    std::int32_t iExp = 0;
    std::int32_t iExpMinThisLevel = 0;
    std::int32_t iExpMaxThisLevel = 0;
    std::int32_t iWinCount = 0;
    std::int32_t iLoseCount = 0;
    explicit GamePlayerFinishEvent(const SC_GAME_PLAYER_FINISH& m)
        : byPlayerOrder(m.byPlayerOrder),
          byRankOrder(m.byRankOrder),
          iRewardGameMoney(m.iRewardGameMoney),
          iRewardExp(m.iRewardExp),
          sLevel(m.sLevel),
          iExp(m.iExp),
          iExpMinThisLevel(m.iExpMinThisLevel),
          iExpMaxThisLevel(m.iExpMaxThisLevel),
          iWinCount(m.iWinCount),
          iLoseCount(m.iLoseCount) {}
    GamePlayerFinishEvent() = default;
};

struct GameOverEvent {
    // Names the room only; seat results arrive separately as GamePlayerFinishEvent.
    std::int32_t iRoomNumber = 0;
    explicit GameOverEvent(const SC_GAME_OVER& m) : iRoomNumber(m.iRoomNumber) {}
    GameOverEvent() = default;
};

using IngameEvent =
    std::variant<GameTurnDiceReadyEvent, GameDiceResultEvent, GameSelectMarkerEvent, GameSelectMarkerErrEvent,
                 GameMarkerMoveEvent, GameWaitPointEvent, GameTurnFinishEvent, GamePlayerGiveUpEvent,
                 GamePlayerFinishEvent, GameOverEvent>;
