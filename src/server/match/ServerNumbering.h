#pragma once
// How the server names seats, tokens and cells on the wire: a seat by its player order, its zone
// by the board area it plays on, a token by zone x 10 + token number 1..4, and a cell by zone x
// 100 + index inside the area; any cell number below 100 is the token's yard. Every client maps
// zones to its own areas, with its own zone as area 1.
#include <cstdint>
#include <optional>

#include "board/BoardPosition.h"

namespace server::match {

// The board positions of the seats: a two-seat match faces across the board.
int PositionOfOrder(int playerOrder, int seatCount);

constexpr int ZoneOfPosition(int position) {
    return position + 1;
}
constexpr std::uint8_t ServerToken(int zone, int token) {
    return static_cast<std::uint8_t>(zone * 10 + token + 1);
}
// The yard is sent as 0.
std::int16_t ServerCell(const BoardTopology& board, int cellId);

struct ServerTokenRef {
    int zone = 0;
    int token = 0;  // 0..3
};
// None when the number names no token of a zone of the board.
std::optional<ServerTokenRef> ParseServerToken(int value, int areaCount);

// The area a client whose own seat plays in `ownZone` draws `zone` in: its own zone is area 1
// and the others follow in board order.
int ClientArea(int zone, int ownZone, int areaCount);

}  // namespace server::match
