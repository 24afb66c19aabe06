#pragma once
// The kinds of board cell. Only Normal and Arrow cells allow captures and blockades; every other
// kind is safe for any number of tokens of any seats.

enum class CellType {
    Normal = 0,
    Star = 1,
    Arrow = 2,
    Color = 3,
    Deco = 4,
    Goal = 5,
    Spawn = 6,
    StartPoint = 7,
};

constexpr bool IsCaptureCell(CellType type) {
    return type == CellType::Normal || type == CellType::Arrow;
}
