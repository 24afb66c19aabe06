/*
 * Starts a match on this device by filling IngameManager with the room, the user, the colour and
 * the seats, and only then changing the scene, since the match scene is built around that data.
 * StartAI and StartLocal differ in who sits down and which scene is chosen. CreateMatchObjects has
 * to run before either, as it registers the scenes they change to.
 */
#include "match_ui/OfflineMatch.h"

#include <string>

#include "engine/IngameManager.h"
#include "engine/Player.h"
#include "match_ui/MatchScreen.h"
#include "match_ui/MatchServer.h"
#include "match_ui/RoomManager.h"
#include "runtime/Runtime.h"
#include "shell/LocalizeManager.h"
#include "shell/SCENE_TYPE.h"
#include "shell/SW_TAG.h"
#include "shell/SceneControlManager.h"
#include "shell/SoundManager.h"
#include "shell/TableLoaderManager.h"

namespace {

// Copies the profile and the win and loss counts into a new Player; seat position and colour are
// not set here.
Player SeatOf(const USER_INFO_RECORD& r) {
    Player p(r.iUid);
    p.name = r.szNickname;
    p.nationCode = r.szNationCode;
    p.picUrl = r.szPicUrl;
    p.avatarIcon = r.bAvatarIcon;
    p.level = r.iLevel;
    p.gameMoney = r.iGameMoney;
    p.cash = r.iCash;
    p.winCount = r.iWinCount;
    p.loseCount = r.iLoseCount;
    p.winCountAi = r.iWinCountAi;
    p.loseCountAi = r.iLoseCountAi;
    return p;
}

void LoadSceneFor(int seats) {
    const std::string_view name = IngameManager::SceneNameForSeats(seats);
    const auto type = EnumUtil::Parse<SCENE_TYPE>(name);
    // A scene name that is no SCENE_TYPE falls back to the four-player scene, so an odd seat count
    // still starts a match.
    SceneControlManager::Get().ChangeScene(type.value_or(SCENE_TYPE::Scene_Stage_4player));
}

}  // namespace

void OfflineMatch::StartAI(int seats, const USER_INFO_RECORD& user, bool computerPlaysUser) {
    IngameManager& im = IngameManager::Get();
    im.SetRoomInfo(IngameVariables::GameType::AI, seats);
    im.SetMyUserId(user.iUid);
    im.SetPlayerColor(static_cast<int>(RoomManager::Get().m_playerColor));
    // Only the user is handed over, even when more seats are asked for.
    im.SetPlayers({SeatOf(user)});
    im.SetAutoPlayAllSeats(computerPlaysUser);
    // The server pays the end of a match it saw begin.
    if (MatchServer& server = MatchServer::Get(); server.Connected()) server.PlayComStart();
    // Two or four seats against the computer both play on the four-area board.
    SceneControlManager::Get().ChangeScene(SCENE_TYPE::Scene_Stage_4player);
}

void OfflineMatch::StartLocal(const std::vector<USER_INFO_RECORD>& players, bool computerPlaysAll,
                              PLAYER_COLOR firstColour) {
    // The colour is stored in RoomManager as well, whereas StartAI only reads the colour already
    // chosen there.
    RoomManager::Get().m_playerColor = firstColour;
    IngameManager& im = IngameManager::Get();
    const int seats = static_cast<int>(players.size());
    im.SetRoomInfo(IngameVariables::GameType::Local, seats);
    // An empty list would make front() invalid, so the user id is then 0.
    im.SetMyUserId(players.empty() ? 0 : players.front().iUid);
    im.SetPlayerColor(static_cast<int>(firstColour));
    std::vector<Player> seatList;
    for (const USER_INFO_RECORD& r : players) seatList.push_back(SeatOf(r));
    im.SetPlayers(std::move(seatList));
    im.SetAutoPlayAllSeats(computerPlaysAll);
    LoadSceneFor(seats);
}

// Each lasting object is made only when its manager is absent, so a repeated call makes no second
// set. The scenes are registered on each call.
void OfflineMatch::CreateMatchObjects(rt::Runtime& runtime) {
    if (!LocalizeManager::Get()) {
        rt::GameObject* texts = runtime.CreateObject("Localize");
        // Keeps the object through scene changes; otherwise the texts would go with the scene that
        // was open when it was made.
        runtime.DontDestroyOnLoad(texts);
        texts->AddComponent<LocalizeManager>();
    }
    if (!TableLoaderManager::Get())
        if (rt::GameObject* tables = TableLoaderManager::CreateTablesObject(runtime))
            if (auto* loader = tables->GetComponent<TableLoaderManager>()) loader->LoadAllTables();
    if (!SoundManager::Get()) {
        rt::GameObject* sound = runtime.CreateObject("Sound");
        sound->SetTag(std::string(SW_TAG::SOUND));
        runtime.DontDestroyOnLoad(sound);
        sound->AddComponent<SoundManager>();
    }
    USER_INFO_RECORD& me = RoomManager::Get().m_myInfo;
    if (me.szNickname.empty()) {
        me.iUid = 0;
        me.szNickname = "Player 1";
        me.szNationCode = "UN";
    }
    RegisterMatchUIScenes(runtime);
}
