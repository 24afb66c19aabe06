#pragma once
// One operation per server message, each handing the message to the components whose state it
// changes. Those components register for their group of messages:
//
//     class RoomManager : public IChannelRoomHandler {
//         void HandlePacket(const SC_ROOM_MATCH_RES& pkt) override { ... }
//     };
//     Channel_Receiver::Get()->AddHandler(static_cast<IChannelRoomHandler*>(&roomManager));
//     ...
//     Channel_Receiver::Get()->RemoveHandler(static_cast<IChannelRoomHandler*>(&roomManager));
//
// Several components may register for one group; each is called in registration order. A message
// whose group has no component yet is logged, and the answer to a request that showed a loading
// overlay hides it, so the screen is never left waiting. The key answer is handled here.
// Lives on the persistent object tagged "manager_network". No state besides the registrations.
#include <algorithm>
#include <vector>

#include "network/IChannelBuddyHandler.h"
#include "network/IChannelLoginHandler.h"
#include "network/IChannelMatchHandler.h"
#include "network/IChannelProfileHandler.h"
#include "network/IChannelRewardHandler.h"
#include "network/IChannelRoomHandler.h"
#include "network/IChannelUserHandler.h"
#include "network/SilentNetworkUI.h"
#include "protocol/S2CMessages.h"
#include "runtime/Component.h"

class ChannelSocket;

class Channel_Receiver : public rt::Component {
public:
    static Channel_Receiver* Get();

    void AddHandler(IChannelLoginHandler* handler) { Add(m_login, handler); }
    void AddHandler(IChannelProfileHandler* handler) { Add(m_profile, handler); }
    void AddHandler(IChannelUserHandler* handler) { Add(m_user, handler); }
    void AddHandler(IChannelRoomHandler* handler) { Add(m_room, handler); }
    void AddHandler(IChannelMatchHandler* handler) { Add(m_match, handler); }
    void AddHandler(IChannelBuddyHandler* handler) { Add(m_buddy, handler); }
    void AddHandler(IChannelRewardHandler* handler) { Add(m_reward, handler); }
    void RemoveHandler(IChannelLoginHandler* handler) { Remove(m_login, handler); }
    void RemoveHandler(IChannelProfileHandler* handler) { Remove(m_profile, handler); }
    void RemoveHandler(IChannelUserHandler* handler) { Remove(m_user, handler); }
    void RemoveHandler(IChannelRoomHandler* handler) { Remove(m_room, handler); }
    void RemoveHandler(IChannelMatchHandler* handler) { Remove(m_match, handler); }
    void RemoveHandler(IChannelBuddyHandler* handler) { Remove(m_buddy, handler); }
    void RemoveHandler(IChannelRewardHandler* handler) { Remove(m_reward, handler); }

    // Messages without effect.
    void HandlePacket(const SC_PACK_ERROR_CODE& pkt);
    void HandlePacket(const SC_CLIENT_ALIVE_RET& pkt);
    void HandlePacket(const SC_BUDDY_INVITE_RES& pkt);
    void HandlePacket(const SC_PLAY_COM_START_RES& pkt);

    // The key exchange of the connection that received it.
    void HandlePacket(const SC_ENCRYPT_KEY_RES& pkt, ChannelSocket& channel);

    // Sign-in and accounts.
    void HandlePacket(const SC_LOGIN_RES& pkt);
    void HandlePacket(const SC_MEMBER_REGIST_RES& pkt);
    void HandlePacket(const SC_CONNECTACCOUNT_RES& pkt);
    void HandlePacket(const SC_MEMBER_EDIT_RES& pkt);

    // The user model (and the room and match views that show the same totals).
    void HandlePacket(const SC_USER_GAME_INFO& pkt);
    void HandlePacket(const SC_USER_MONEY_INFO& pkt);
    void HandlePacket(const SC_ROOM_REJOIN_INFO& pkt);

    // Rooms.
    void HandlePacket(const SC_ROOM_MAKE_RES& pkt);
    void HandlePacket(const SC_ROOM_JOIN_RES& pkt);
    void HandlePacket(const SC_ROOM_MATCH_RES& pkt);
    void HandlePacket(const SC_ROOM_MATCH_EXIT_RES& pkt);
    void HandlePacket(const SC_ROOM_GAME_START_ERR& pkt);
    void HandlePacket(const SC_ROOM_INFO_SND& pkt);
    void HandlePacket(const SC_ROOM_GAME_START& pkt);
    void HandlePacket(const SC_ROOM_PLAY_INFO& pkt);

    // The online match.
    void HandlePacket(const SC_GAME_TURN_DICE_READY& pkt);
    void HandlePacket(const SC_GAME_DICE_RESULT& pkt);
    void HandlePacket(const SC_GAME_SELECT_MARKER& pkt);
    void HandlePacket(const SC_GAME_SELECT_MARKER_ERR& pkt);
    void HandlePacket(const SC_GAME_MARKER_MOVE& pkt);
    void HandlePacket(const SC_GAME_WAIT_POINT_DEC& pkt);
    void HandlePacket(const SC_GAME_TURN_FINISH& pkt);
    void HandlePacket(const SC_GAME_PLAYER_GIVEUP& pkt);
    void HandlePacket(const SC_GAME_PLAYER_FINISH& pkt);
    void HandlePacket(const SC_GAME_OVER& pkt);
    void HandlePacket(const SC_GAME_DICE_AUTO_ROLL& pkt);
    void HandlePacket(const SC_ROOM_CHAT& pkt);
    void HandlePacket(const SC_PLAY_COM_END_RES& pkt);

    // Buddies.
    void HandlePacket(const SC_BUDDIES_LIST_INFO& pkt);
    void HandlePacket(const SC_BUDDIES_LIST_DONE& pkt);
    void HandlePacket(const SC_BUDDIES_REGIST_RES& pkt);
    void HandlePacket(const SC_BUDDIES_ACCEPT_RES& pkt);
    void HandlePacket(const SC_BUDDIES_DELETE_RES& pkt);
    void HandlePacket(const SC_BUDDY_INVITE_SND& pkt);

    // Rewards.
    void HandlePacket(const SC_LOBBY_ENTER_RES& pkt);
    void HandlePacket(const SC_DAILY_BONUS_RES& pkt);
    void HandlePacket(const SC_ADS_REWARD_RES& pkt);
    void HandlePacket(const SC_SPIN_RES& pkt);

private:
    // What a message's fallback hides when no component took it.
    enum class Overlay { None, Small, Large };

    template <class H>
    static void Add(std::vector<H*>& list, H* handler) {
        if (handler && std::find(list.begin(), list.end(), handler) == list.end()) list.push_back(handler);
    }
    template <class H>
    static void Remove(std::vector<H*>& list, H* handler) {
        list.erase(std::remove(list.begin(), list.end(), handler), list.end());
    }
    // Calls every handler of the group still registered when its turn comes; false when none.
    template <class H, class Msg>
    static bool Notify(const std::vector<H*>& list, const Msg& pkt) {
        if (list.empty()) return false;
        const std::vector<H*> snapshot = list;
        for (H* handler : snapshot) {
            if (std::find(list.begin(), list.end(), handler) != list.end()) handler->HandlePacket(pkt);
        }
        return true;
    }
    template <class Msg>
    void Unhandled(const Msg& pkt, Overlay overlay);
    // The owner's user interface; the silent one while there is no owner.
    INetworkUI& UI();

    SilentNetworkUI m_silentUI;

    std::vector<IChannelLoginHandler*> m_login;
    std::vector<IChannelProfileHandler*> m_profile;
    std::vector<IChannelUserHandler*> m_user;
    std::vector<IChannelRoomHandler*> m_room;
    std::vector<IChannelMatchHandler*> m_match;
    std::vector<IChannelBuddyHandler*> m_buddy;
    std::vector<IChannelRewardHandler*> m_reward;
};
