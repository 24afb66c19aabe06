#pragma once
// The computer opponent's token choice as a plain function: in token order, the first token
// that reaches the goal, captures or leaves the yard; else the first that may land at all. The
// client's computer seats and the server's bots choose alike.
#include "board/BoardPosition.h"

namespace ComputerChoice {

// The token (0..3) the computer moves with `die`, or -1 when none can move.
int ChooseToken(const BoardPosition& position, int area, int die);

}  // namespace ComputerChoice
