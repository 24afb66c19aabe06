#include "match_ui/GameTotalResultUI.h"

#include <algorithm>
#include <string>

#include "engine/Player.h"
#include "engine/PlayerController.h"
#include "match_ui/IngameUIHandler.h"
#include "match_ui/MatchPopup.h"
#include "match_ui/MatchUIBuilder.h"
#include "shell/SoundManager.h"
#include "shell/StringUtil.h"
#include "shell/Table_Picture.h"
#include "shell/Util.h"
#include "ui/UIPopupHandler.h"

namespace {
constexpr float SlotHeight = 96;
// Sets both the number of rows created and the height of the view: 6 rows of 96 make 576.
constexpr int MaxSlots = 6;
}  // namespace

void GameTotalResultUI::Build() {
    rt::GameObject& root = GetGameObject();
    ui::PopupFrame frame =
        ui::MakePopupFrame(&root, "Frame", ui::Txt("Result_Title", "Match Results"), 900, nullptr);
    rt::GameObject* card = frame.card;
    rt::GameObject* view = ui::Node(card, "ScrollView", 0, -30, 600, SlotHeight * MaxSlots);
    scrollview = view->AddComponent<rt::ScrollView>();
    // Places the grid's origin at the centre of the first row. The view reaches from -288 to 288,
    // and half a row inside its top edge is -288 + 48 = -240.
    rt::GameObject* content = ui::Node(view, "Grid", 0, -SlotHeight * (MaxSlots - 1) / 2, 600, 0);
    grid = content->AddComponent<rt::Grid>(600.f, SlotHeight, 0, rt::Grid::Arrangement::Vertical);
    scrollview->SetContent(content);
    for (int k = 0; k < MaxSlots; ++k) {
        GameResultSlot slot;
        slot.obj = ui::Node(content, "Slot_" + std::to_string(k), 0, 0, 580, SlotHeight - 10);
        ui::Box(slot.obj, "BG", "Panel", 0, 0, 580, SlotHeight - 10, rt::Color{0.9f, 0.86f, 0.77f, 1});
        slot.rankBGTex = ui::Box(slot.obj, "RankBG", "", -240, 0, 76, 76);
        slot.rankLabel = ui::Text(slot.obj, "Rank", "", -240, 2, 70, 50, ui::text::Title, ui::color::Navy);
        slot.profileTex = ui::Box(slot.obj, "Profile", "", -150, 0, 64, 64);
        slot.nameLabel = ui::Text(slot.obj, "Name", "", 3, 0, 226, 60, ui::text::Body, ui::color::Navy,
                                  rt::TextAlign::Left);
        slot.coinObj = ui::Node(slot.obj, "Coin", 200, 0, 160, 60);
        ui::Box(slot.coinObj, "Icon", "Coin", -60, 0, 34, 34);
        slot.coinLabel = ui::Text(slot.coinObj, "Label", "", 20, 0, 120, 50, ui::text::Body, ui::color::Navy);
        slotList.push_back(slot);
    }
    ui::MakeButton(card, "BtnOK", ui::Txt("Result_ToLobby", "Lobby"), 0, 370, 320, 88, [this] {
        OnClick_OK();
    })->SetDefault(true);
    root.SetActive(false);
}

// Returns borrowed pointers to seats owned by PlayerController, or an empty list if there is no
// controller.
std::vector<Player*> GameTotalResultUI::RankingOrder() {
    std::vector<Player*> seats;
    if (!PlayerController::Exists()) return seats;
    for (const auto& p : PlayerController::Get().playerList)
        if (p && p->isPlayed()) seats.push_back(p.get());
    // Unranked seats count as rank 1000 and sink to the end. The stable sort keeps list order
    // among equals, so ranks 2, 0, 1, 0 become 1, 2 and then the two unranked seats as they stood.
    std::stable_sort(seats.begin(), seats.end(), [](const Player* a, const Player* b) {
        const int ra = a->rank > 0 ? a->rank : 1000, rb = b->rank > 0 ? b->rank : 1000;
        return ra < rb;
    });
    return seats;
}

void GameTotalResultUI::GameResultSlot::SetData(const Player& player) {
    profileTex->SetSpriteName(ui::SeatPicture(player));
    const bool badge = player.rank >= 1 && player.rank <= 3;
    rankBGTex->SetSpriteName(badge ? StringUtil::Format("RankBG_0{0}", player.rank) : "");
    Util::SetActiveObject(&rankBGTex->GetGameObject(), badge);
    rankLabel->SetText(player.rank > 0 ? std::to_string(player.rank) : "-");
    ui::SetFittedName(nameLabel, ui::SeatName(player), ui::text::Body, ui::text::Small);
    const SeatResult result =
        IngameUIHandler::Get() ? IngameUIHandler::Get()->GetSeatResult(player) : SeatResult{};
    Util::SetActiveObject(coinObj, result.iRewardGameMoney != 0);
    coinLabel->SetText(ui::Money(result.iRewardGameMoney));
}

void GameTotalResultUI::SetData() {
    const std::vector<Player*> seats = RankingOrder();
    for (std::size_t k = 0; k < slotList.size(); ++k) {
        // Rows past the last seat are hidden; with 4 seats, rows 4 and 5 go.
        const bool used = k < seats.size();
        Util::SetActiveObject(slotList[k].obj, used);
        if (used) slotList[k].SetData(*seats[k]);
    }
    Util::SetActiveObject(&scrollview->GetGameObject(), false);
}

// The grid is repositioned once the rows in use are known, and the scroll position is reset after
// that, so it works from the finished layout.
void GameTotalResultUI::ActiveScrollview() {
    Util::SetActiveObject(&scrollview->GetGameObject(), true);
    grid->Reposition();
    scrollview->ResetPosition();
}

// The other popups and the personal result are closed before this one opens, so the ranking is not
// among those being closed.
void GameTotalResultUI::Show() {
    SetData();
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->CloseAllPopup();
    if (IngameUIHandler* screen = IngameUIHandler::Get()) screen->HidePersonalResult();
    MatchPopup::Open(*this);
    ActiveScrollview();
    if (SoundManager* sound = SoundManager::Get()) sound->PlayEffectSound(EFFECTSOUND_TYPE::CONGRATULATION);
}

void GameTotalResultUI::Hide() {
    MatchPopup::Close(*this);
}

void GameTotalResultUI::OnClick_OK() {
    Hide();
    if (IngameUIHandler* screen = IngameUIHandler::Get()) screen->ExcuteGoToLobby();
}
