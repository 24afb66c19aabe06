#include "match_ui/UIPopup_GameRule.h"

#include <algorithm>
#include <array>
#include <string>

#include "match_ui/MatchUIBuilder.h"
#include "ui/PopupLayer.h"
#include "ui/UIPopupHandler.h"

namespace {

// The rules as the engine plays them; the texts of the language files take their place.
constexpr std::array<std::pair<const char*, const char*>, UIPopup_GameRule::PageCount> FallbackPages{{
    {"The Goal",
     "Every player has four tokens of one colour. Bring all four tokens from your yard once round the board "
     "and "
     "up your home column to the goal. The order in which players bring all four home is the ranking."},
    {"Leaving the Yard",
     "A token leaves the yard only when you roll a 6: it moves onto your start cell. While all your tokens "
     "are in "
     "the yard, the die helps you a little more with every roll until the 6 comes."},
    {"Moving",
     "Tokens travel once round the track that all players share. At your own arrow cell a token turns into "
     "your "
     "home column. The goal needs the exact count: a roll that would go past it cannot be used for that "
     "token."},
    {"Capturing",
     "Land on a plain track cell or an arrow cell that holds one token of another player, and that token "
     "goes back "
     "to its yard. Star cells, start cells and home columns are safe."},
    {"Blockades",
     "Two or more tokens of one player on a plain track cell or an arrow cell form a blockade. No token of "
     "another "
     "player may end its move there; tokens may still pass over it."},
    {"Extra Rolls",
     "Rolling a 6, capturing a token or bringing a token onto the goal gives you another roll. The third 6 "
     "in one "
     "turn ends the turn without a move."},
    {"Playing Together",
     "Play against the computer, pass one device round for up to six people, or play online. A match on this "
     "device "
     "can be saved when you leave it and continued later from the saved games."},
    {"Keyboard",
     "Space or Enter rolls the die when it is your roll. The keys 1 to 4 choose that token when it may move; "
     "or press Tab or the arrow keys to put the dark ring on a movable token and Enter to move it. Enter "
     "answers the main button of a window, Escape goes back, and F11 switches full screen on and off."},
}};

// A picture over each page's text.
constexpr std::array<const char*, UIPopup_GameRule::PageCount> PagePictures{
    "Trophy", "dice_06", "Cell_Arrow", "Marker_02", "Cell_Normal", "dice_06", "Coin", "dice_01"};

}  // namespace

UIPopup_GameRule* UIPopup_GameRule::Create(PopupLayer& layer) {
    ui::PopupFrame frame = ui::MakePopupFrame(layer.root, "UIPopup_GameRule",
                                              ui::Key("Popup_GameRule", "How to Play"), 900, [] {});
    auto* popup = frame.root->AddComponent<UIPopup_GameRule>();
    frame.close->SetOnClick([popup] { popup->OnClick_Close(); });
    popup->pageTitle =
        ui::Text(frame.card, "PageTitle", "", 0, -320, 560, 60, ui::text::Title, ui::color::Navy);
    popup->pagePicture = ui::Box(frame.card, "PagePicture", "", 0, -190, 150, 150);
    popup->pageText = ui::Text(frame.card, "PageText", "", 0, 90, 560, 400, ui::text::Body, ui::color::Navy);
    popup->pageNumber =
        ui::Text(frame.card, "PageNumber", "", 0, 360, 200, 50, ui::text::Body, ui::color::Navy);
    ui::MakeButton(
        frame.card, "BtnPrev", "<", -220, 360, 120, 80, [popup] { popup->OnClick_Prev(); },
        ui::ButtonStyle::Secondary);
    ui::MakeButton(frame.card, "BtnNext", ">", 220, 360, 120, 80, [popup] {
        popup->OnClick_Next();
    })->SetDefault(true);
    frame.root->SetActive(false);
    layer.popups->AddPopup(popup);
    return popup;
}

// Goes back to the first page on each opening, whatever page was left showing.
void UIPopup_GameRule::OnOpenPopup(OnCloseCallback closeCallback) {
    IUIPopup::OnOpenPopup(std::move(closeCallback));
    ShowPage(0);
}

// Clamps first, so callers may ask for one page beyond either end: from page 0 the previous button
// asks for -1 and stays on 0, from page 7 the next button asks for 8 and stays on 7. Keys and the
// counter are one higher than the index: index 2 reads GameRule_Title_3 and shows 3 / 8.
void UIPopup_GameRule::ShowPage(int index) {
    page = std::clamp(index, 0, PageCount - 1);
    const std::string n = std::to_string(page + 1);
    pageTitle->SetText(ui::Txt("GameRule_Title_" + n, FallbackPages[std::size_t(page)].first));
    pageText->SetText(ui::Txt("GameRule_Page_" + n, FallbackPages[std::size_t(page)].second));
    pagePicture->SetSpriteName(PagePictures[std::size_t(page)]);
    pageNumber->SetText(n + " / " + std::to_string(PageCount));
}

// Closes through the handler and does nothing when there is none.
void UIPopup_GameRule::OnClick_Close() {
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->ClosePopup(POPUP_TYPE::GAMERULE);
}
