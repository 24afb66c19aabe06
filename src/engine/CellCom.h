#pragma once
// One board square: its kind, its place in its area, the links to the next cells and the tokens
// standing on it.
#include <string_view>
#include <vector>

#include "engine/IngameVariables.h"
#include "runtime/Component.h"
#include "runtime/Vector.h"

class MarkerCom;
class Player;

class CellCom : public rt::Component {
public:
    static constexpr std::string_view StampAniName = "Board_Pingpong_Ani";
    static constexpr float DefaultSpriteWidth = 50.f;

    CellType type = CellType::Normal;
    int ownArea = 1;
    int cellIndex = 0;
    CellCom* defaultNextCell = nullptr;
    CellCom* conditionNextCell = nullptr;
    std::vector<MarkerCom*> enterMarkerList;
    std::vector<rt::Vec3> enterCellPos;
    float spriteWidth = DefaultSpriteWidth;  // width of the cell's picture, for token layout
    int boardCellId = -1;                    // id in the board topology
    int stampAniCount = 0;                   // landing animations played, for the view

    CellType Type() const { return type; }
    int OwnArea() const { return ownArea; }
    int CellIndex() const { return cellIndex; }
    bool IsGoal() const { return type == CellType::Goal; }
    rt::Vec3 Position() const;

    CellCom* GetNextCell(const Player& player) const;
    CellCom* GetNextCell(int area, bool checkCondition) const;

    void EnterCell(MarkerCom* marker);
    // Sends home every token of another seat standing on a capture cell, then enters.
    void EnterCell(MarkerCom* marker, bool& hasBackHome, std::vector<MarkerCom*>* captured = nullptr);
    bool HasBackHomeMarker(int checkArea) const;
    void LeaveCell(MarkerCom* marker);
    bool CanOnCell(const Player& checkPlayer, int& canBackHomeCount) const;
    void SetMarkerTransform();
    void PlayStampAni() { ++stampAniCount; }
};
