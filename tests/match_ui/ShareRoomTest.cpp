// The friend room's share button hands the room number and the user's nickname to the sharing
// adapter, which puts the invitation on the clipboard.
#include "MatchUIFixture.h"
#include "match_ui/OnlinePopups.h"
#include "runtime/services/MemoryClipboard.h"

class ShareRoom : public MatchUIFixture {
public:
    ShareRoom() : MatchUIFixture(false) {
        runtime->RegisterScene("Scene_Lobby", [](rt::Runtime& rt) {
            rt::GameObject* scene = rt.CreateObject("Scene_Lobby");
            scene->SetTag("Scene");
            scene->AddComponent<LobbyStandIn>();
            PopupLayer layer = PopupLayer::Create(rt);
            OnlinePopups::Create(layer);
        });
        GoToLobby();
    }
};

TEST_F(ShareRoom, PutsTheInvitationWithTheRoomNumberOnTheClipboard) {
    RoomManager::Get().m_myInfo.szNickname = "Ann";
    RoomManager::Get().m_roomNumber = 1234;
    ASSERT_TRUE(UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::FRIENDGAME_STEP_02));
    Step();
    ASSERT_TRUE(Click("UIPopup_FriendGameStep02/Card/BtnShare"));
    EXPECT_EQ(doubles.clipboard->GetText(),
              "Ann invites you to play Dorvani! Open Dorvani, choose Play with Buddies and join room 1234.");
    EXPECT_TRUE(Shown("ShareNotice/View"));
}
