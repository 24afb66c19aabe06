/*
 * Builds the spin wheel popup and passes spins between the player, the server and the wheel board.
 * Pressing the button only sends a request; OnSpin takes the reward and hands it to the board,
 * which does the turning. The board's startSpin flag is the shared state: while it is set, the
 * spin button, the close button and the back key are all refused.
 */
#include "lobby/UIPopup_Spin.h"

#include <cmath>
#include <numbers>

#include "lobby/LobbyUI.h"
#include "lobby/UISpin_Board.h"
#include "network/Channel_Sender.h"
#include "runtime/GameObject.h"
#include "shell/MainUserDataInfo.h"
#include "shell/StringUtil.h"
#include "ui/PopupLayer.h"

namespace {

constexpr float WheelSize = 520;

// The wheel: a gold rim, alternating segment marks with their coins, and the spokes between.
UISpin_Board* BuildWheel(rt::GameObject* card) {
    rt::GameObject* holder = ui::Node(card, "Wheel", 0, -30);
    auto* board = holder->AddComponent<UISpin_Board>();
    ui::Box(holder, "Rim", "Circle", 0, 0, WheelSize + 24, WheelSize + 24, ui::color::Gold);
    // Face, spokes and marks hang under this node, so turning it through the board's tf moves them
    // together, while rim, hub and pointer stay still under the holder.
    rt::GameObject* turning = ui::Node(holder, "Board", 0, 0, WheelSize, WheelSize);
    ui::Box(turning, "Face", "Circle", 0, 0, WheelSize, WheelSize, ui::color::Navy);
    board->tf = turning;
    // The board's itemCount sets the layout and must not be 0. With 8 segments, for example, a
    // step is 45 degrees.
    const float step = 360.f / float(board->itemCount);
    for (int k = 0; k < board->itemCount; ++k) {
        // Segment 0 is centred under the pointer, and the angle grows clockwise: sine gives x and
        // minus cosine gives y, so at 90 degrees a mark sits at (228, 0), to the right.
        const float angle = float(k) * step;
        const float rad = angle * std::numbers::pi_v<float> / 180.f;
        // The spoke on the segment's leading edge.
        const float edge = (angle - step / 2) * std::numbers::pi_v<float> / 180.f;
        // The spoke is 260 long and centred 130 out, so it reaches from the middle to the edge of
        // the face, whose radius is 260.
        rt::Sprite* spoke = ui::Box(turning, "Spoke_" + std::to_string(k + 1), "Rect", std::sin(edge) * 130,
                                    -std::cos(edge) * 130, 3, 260, ui::color::Cream);
        spoke->GetGameObject().SetLocalRotation(angle - step / 2);
        const rt::Color dot = k % 2 == 0 ? ui::color::Primary : ui::color::Danger;
        ui::Box(turning, "Mark_" + std::to_string(k + 1), "Circle", std::sin(rad) * 228, -std::cos(rad) * 228,
                22, 22, dot);
        // Upright texts beside the turning face; the board moves them round with it.
        rt::Label* label = ui::Text(holder, "Slot_" + std::to_string(k + 1), "", std::sin(rad) * 160,
                                    -std::cos(rad) * 160, 110, 34, ui::text::Small, ui::color::White);
        // Labels are added in segment order, so list position k belongs to segment k.
        board->boardLabelList.push_back(label);
    }
    ui::Box(holder, "Hub", "Circle", 0, 0, 90, 90, ui::color::Gold);
    ui::Box(holder, "HubIcon", "Coin", 0, 0, 60, 60);
    rt::Sprite* pointer =
        ui::Box(holder, "Pointer", "Triangle", 0, -WheelSize / 2 - 6, 46, 40, ui::color::Danger);
    pointer->GetGameObject().SetLocalRotation(180);
    return board;
}

}  // namespace

UIPopup_Spin* UIPopup_Spin::Create(PopupLayer& layer) {
    UIPopup_Spin* popup = nullptr;
    // The frame is made before the popup component exists, so it gets an empty close handler; the
    // real one is set once there is a popup to capture.
    ui::PopupFrame frame = lobbyui::Frame(layer.root, "UIPopup_Spin", "Spin_0101", "Lucky Spin", 900, [] {});
    popup = frame.root->AddComponent<UIPopup_Spin>();
    frame.close->SetOnClick([popup] { popup->OnClick_Close(); });
    popup->boardCom = BuildWheel(frame.card);
    rt::Button* spin = lobbyui::LButton(frame.card, "BtnSpin", "Spin_0102", "SPIN", 0, 340, 300, 100,
                                        [popup] { popup->OnClick_Spin(); });
    spin->SetDefault(true);
    popup->freeCountLabel =
        ui::Text(&spin->GetGameObject(), "FreeCount", "", 110, -40, 70, 36, ui::text::Small, ui::color::Gold);
    frame.root->SetActive(false);
    layer.popups->AddPopup(popup);
    return popup;
}

void UIPopup_Spin::Start() {
    if (boardCom) boardCom->SetData();
}

bool UIPopup_Spin::EnableCloseWithBackButton() {
    // A popup without a board has nothing turning and may close.
    return !boardCom || !boardCom->startSpin;
}

void UIPopup_Spin::OnOpenPopup(OnCloseCallback closeCallback) {
    IUIPopup::OnOpenPopup(std::move(closeCallback));
    Refresh();
}

void UIPopup_Spin::Refresh() {
    const MainUserDataInfo* user = MainUserDataInfo::Get();
    // Without user data the label keeps its previous text.
    if (freeCountLabel && user) freeCountLabel->SetText(StringUtil::Format("x{0}", user->m_spinEnableCount));
}

// Starts the turn towards the reward already decided by the caller; nothing is drawn by lot here.
void UIPopup_Spin::OnSpin(int rewardIndex, int rewardValue) {
    if (boardCom) boardCom->SpinStart(rewardIndex, rewardValue);
    lobbyui::Sound(EFFECTSOUND_TYPE::ROULLET);
}

void UIPopup_Spin::OnClick_Spin() {
    // A press during a turn is dropped, so no second request goes out before the wheel has
    // stopped.
    if (boardCom && boardCom->startSpin) return;
    if (Channel_Sender* sender = Channel_Sender::Get()) sender->SPIN_REQ(0);
}

void UIPopup_Spin::OnClick_Close() {
    // Same rule as for the back key, since this button does not pass through
    // EnableCloseWithBackButton.
    if (boardCom && boardCom->startSpin) return;
    lobbyui::Close(POPUP_TYPE::SPIN);
}
