/*
 * Compile-time definitions with no state. The limits taken from BoardTopology and TurnRules are
 * aliases, so the board, the turn rules and the engine cannot drift apart.
 */
#pragma once
// Constants and enumerations of a match, shared by the board, the seats, the controller and the
// screens.
#include <string_view>

#include "board/BoardTopology.h"
#include "board/CellType.h"
#include "board/TurnRules.h"

namespace IngameVariables {

enum class GameType { AI = 0, Local = 1, Online = 2, Friend = 3 };

enum class PlayerState {
    Wait = 0,
    Rollable = 1,
    RollDice = 2,
    RollEnd = 3,
    Movable = 4,
    Moving = 5,
    MoveEnd = 6,
    PlayEnd = 7,
    GiveUp = 8,
};

enum class BoardArea { Area1 = 1, Area2 = 2, Area3 = 3, Area4 = 4, Area5 = 5, Area6 = 6 };

using CellType = ::CellType;

inline constexpr int EmptyPlayerUserId = -1;
inline constexpr int StartableDiceValue = BoardTopology::StartableDiceValue;
inline constexpr int PlayerMarkerCount = TurnRules::TokensPerSeat;
inline constexpr int DiceMaxValue = TurnRules::DiceMaxValue;
inline constexpr int DiceMaxValueLimit = TurnRules::DiceMaxValueLimit;
inline constexpr int StartCellIndex = BoardTopology::StartCellIndex;
inline constexpr int ColorCellStartIndex = BoardTopology::ColorCellStartIndex;
inline constexpr int MarkerDepth = 2;
// MarkerCom::SetData fills the placeholder with colorIndex + 1, so colorIndex 2 gives Marker_03.
inline constexpr std::string_view MarkerSpriteName = "Marker_0{0}";
inline constexpr std::string_view MarkerBGName = "MarkerBG_0{0}";

// AI and Local give true. Online, Friend and any type added later give false unless it is listed
// here.
constexpr bool IsLocalType(GameType type) {
    return type == GameType::AI || type == GameType::Local;
}

}  // namespace IngameVariables
