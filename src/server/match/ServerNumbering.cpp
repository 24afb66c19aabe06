/*
 * Arithmetic between player orders, board areas and the token and cell numbers of the wire.
 */
#include "server/match/ServerNumbering.h"

namespace server::match {

int PositionOfOrder(int playerOrder, int seatCount) {
    // With two seats, orders 0 and 1 take positions 0 and 2.
    return seatCount == 2 ? playerOrder * 2 : playerOrder;
}

std::int16_t ServerCell(const BoardTopology& board, int cellId) {
    if (!board.IsValid(cellId)) return 0;
    const BoardCell& c = board.Cell(cellId);
    if (c.type == CellType::Spawn) return 0;
    return static_cast<std::int16_t>(c.area * 100 + c.index);
}

std::optional<ServerTokenRef> ParseServerToken(int value, int areaCount) {
    const int zone = value / 10;
    const int number = value % 10;
    if (zone < 1 || zone > areaCount || number < 1 || number > BoardPosition::TokensPerSeat)
        return std::nullopt;
    return ServerTokenRef{zone, number - 1};
}

int ClientArea(int zone, int ownZone, int areaCount) {
    // Adding areaCount keeps the remainder from being negative: zone 1 seen from zone 3 of 4 is
    // (-2 + 4) % 4 + 1 = 3.
    return ((zone - ownZone) % areaCount + areaCount) % areaCount + 1;
}

}  // namespace server::match
