#pragma once
// Hands each server message to the components whose state it changes, by the route of
// ChannelRoutes. Those components register for their group of messages:
//
//     class RoomManager : public IChannelRoomHandler {
//         void HandlePacket(const SC_ROOM_MATCH_RES& pkt) override { ... }
//     };
//     Channel_Receiver::Get()->AddHandler(static_cast<IChannelRoomHandler*>(&roomManager));
//     ...
//     Channel_Receiver::Get()->RemoveHandler(static_cast<IChannelRoomHandler*>(&roomManager));
//
// Several components may register for one group; each is called in registration order. A message
// whose groups have no component yet is logged, and the overlay of its route is hidden, so the
// screen is never left waiting. The key answer and the messages without effect are handled here.
// Lives on the persistent object tagged "manager_network". No state besides the registrations.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <tuple>
#include <vector>

#include "network/ChannelRoutes.h"
#include "network/SilentNetworkUI.h"
#include "runtime/Component.h"

class ChannelSocket;

class Channel_Receiver : public rt::Component {
public:
    static Channel_Receiver* Get();
    // The refusal sent before the server closes a connection whose account signed in elsewhere.
    static constexpr std::int16_t SignedInElsewhereCode = 22;

    void AddHandler(IChannelLoginHandler* handler) { Add(handler); }
    void AddHandler(IChannelProfileHandler* handler) { Add(handler); }
    void AddHandler(IChannelUserHandler* handler) { Add(handler); }
    void AddHandler(IChannelRoomHandler* handler) { Add(handler); }
    void AddHandler(IChannelMatchHandler* handler) { Add(handler); }
    void AddHandler(IChannelBuddyHandler* handler) { Add(handler); }
    void AddHandler(IChannelRewardHandler* handler) { Add(handler); }
    void RemoveHandler(IChannelLoginHandler* handler) { Remove(handler); }
    void RemoveHandler(IChannelProfileHandler* handler) { Remove(handler); }
    void RemoveHandler(IChannelUserHandler* handler) { Remove(handler); }
    void RemoveHandler(IChannelRoomHandler* handler) { Remove(handler); }
    void RemoveHandler(IChannelMatchHandler* handler) { Remove(handler); }
    void RemoveHandler(IChannelBuddyHandler* handler) { Remove(handler); }
    void RemoveHandler(IChannelRewardHandler* handler) { Remove(handler); }

    // One server message, called on the main thread by the connection in arrival order.
    template <class Msg>
    void HandlePacket(const Msg& pkt);

    // The key exchange of the connection that received it.
    void HandlePacket(const SC_ENCRYPT_KEY_RES& pkt, ChannelSocket& channel);

    // Hears every refusal sent as SC_PACK_ERROR_CODE (tools tally them); the room handlers hear
    // them too.
    std::function<void(std::int16_t code)> m_errorListener;

private:
    using Groups = std::tuple<std::vector<IChannelLoginHandler*>, std::vector<IChannelProfileHandler*>,
                              std::vector<IChannelUserHandler*>, std::vector<IChannelRoomHandler*>,
                              std::vector<IChannelMatchHandler*>, std::vector<IChannelBuddyHandler*>,
                              std::vector<IChannelRewardHandler*>>;

    template <class H>
    std::vector<H*>& Group() {
        return std::get<std::vector<H*>>(m_groups);
    }
    template <class H>
    void Add(H* handler) {
        auto& list = Group<H>();
        if (handler && std::find(list.begin(), list.end(), handler) == list.end()) list.push_back(handler);
    }
    template <class H>
    void Remove(H* handler) {
        auto& list = Group<H>();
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

    // The messages without groups.
    void Own(const SC_PACK_ERROR_CODE& pkt);
    void Own(const SC_CLIENT_ALIVE_RET& pkt);
    void Own(const SC_BUDDY_INVITE_RES& pkt);
    void Own(const SC_PLAY_COM_START_RES& pkt);

    void Unhandled(std::string_view name, ChannelOverlay overlay);
    // The owner's user interface; the silent one while there is no owner.
    INetworkUI& UI();

    Groups m_groups;
    SilentNetworkUI m_silentUI;
};

template <class Msg>
void Channel_Receiver::HandlePacket(const Msg& pkt) {
    using Route = ChannelRoutes::RouteOf<Msg>;
    if constexpr (!Route::HasGroups) {
        Own(pkt);
    } else {
        bool taken = false;
        Route::ForEachGroup(
            [&]<class H>(std::type_identity<H>) { taken = Notify(Group<H>(), pkt) || taken; });
        if (!taken) Unhandled(S2CName(Msg::Id), Route::Overlay);
    }
}
