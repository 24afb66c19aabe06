#pragma once
// Where every server message goes, declared once. The connection reads each listed id into its
// message type; Channel_Receiver hands the message to the listed handler groups, in the listed
// order, and when none of them has a component registered it hides the listed overlay, so that
// the screen is never left waiting for an answer nobody takes. A message without groups is
// handled by Channel_Receiver itself (the key answer and the messages without effect).
#include <cstddef>
#include <type_traits>
#include <variant>

#include "network/IChannelBuddyHandler.h"
#include "network/IChannelLoginHandler.h"
#include "network/IChannelMatchHandler.h"
#include "network/IChannelProfileHandler.h"
#include "network/IChannelRewardHandler.h"
#include "network/IChannelRoomHandler.h"
#include "network/IChannelUserHandler.h"
#include "protocol/S2CMessages.h"

// The loading overlay an answer hides when no component took it.
enum class ChannelOverlay { None, Small, Large };

template <class Msg, ChannelOverlay Hide, class... Groups>
struct ChannelRoute {
    using Message = Msg;
    static constexpr ChannelOverlay Overlay = Hide;
    static constexpr bool HasGroups = sizeof...(Groups) > 0;

    template <class F>
    static void ForEachGroup(F&& f) {
        (f(std::type_identity<Groups>{}), ...);
    }
};

namespace channel_routes_detail {
template <class Msg, class... Routes>
struct Find;
template <class Msg, class R, class... Rest>
struct Find<Msg, R, Rest...> : std::conditional_t<std::is_same_v<typename R::Message, Msg>,
                                                  std::type_identity<R>, Find<Msg, Rest...>> {};
}  // namespace channel_routes_detail

template <class... Routes>
struct ChannelRouteTable {
    static constexpr std::size_t Size = sizeof...(Routes);

    // The route of one message type; a type without a route does not compile.
    template <class Msg>
    using RouteOf = typename channel_routes_detail::Find<Msg, Routes...>::type;

    template <class Msg>
    static constexpr int CountOf = (0 + ... + (std::is_same_v<typename Routes::Message, Msg> ? 1 : 0));

    template <class F>
    static void ForEach(F&& f) {
        (f(std::type_identity<Routes>{}), ...);
    }
};

using ChannelRoutes = ChannelRouteTable<
    // Handled by Channel_Receiver: the key exchange and the messages without effect.
    ChannelRoute<SC_ENCRYPT_KEY_RES, ChannelOverlay::None>,
    ChannelRoute<SC_PACK_ERROR_CODE, ChannelOverlay::None>,
    ChannelRoute<SC_CLIENT_ALIVE_RET, ChannelOverlay::None>,
    ChannelRoute<SC_BUDDY_INVITE_RES, ChannelOverlay::None>,
    ChannelRoute<SC_PLAY_COM_START_RES, ChannelOverlay::None>,

    // Sign-in and accounts.
    ChannelRoute<SC_LOGIN_RES, ChannelOverlay::Small, IChannelLoginHandler>,
    ChannelRoute<SC_MEMBER_REGIST_RES, ChannelOverlay::Large, IChannelLoginHandler>,
    ChannelRoute<SC_CONNECTACCOUNT_RES, ChannelOverlay::Large, IChannelLoginHandler>,
    ChannelRoute<SC_MEMBER_EDIT_RES, ChannelOverlay::Large, IChannelProfileHandler>,

    // The user's totals: the user model first, then the room entry and the seat panel that show
    // the same coins and crystals.
    ChannelRoute<SC_USER_GAME_INFO, ChannelOverlay::None, IChannelUserHandler>,
    ChannelRoute<SC_USER_MONEY_INFO, ChannelOverlay::None, IChannelUserHandler, IChannelRoomHandler,
                 IChannelMatchHandler>,
    ChannelRoute<SC_ROOM_REJOIN_INFO, ChannelOverlay::None, IChannelUserHandler, IChannelRoomHandler>,

    // Rooms.
    ChannelRoute<SC_ROOM_MAKE_RES, ChannelOverlay::Small, IChannelRoomHandler>,
    ChannelRoute<SC_ROOM_JOIN_RES, ChannelOverlay::Small, IChannelRoomHandler>,
    ChannelRoute<SC_ROOM_MATCH_RES, ChannelOverlay::Small, IChannelRoomHandler>,
    ChannelRoute<SC_ROOM_MATCH_EXIT_RES, ChannelOverlay::Small, IChannelRoomHandler>,
    ChannelRoute<SC_ROOM_GAME_START_ERR, ChannelOverlay::Small, IChannelRoomHandler>,
    ChannelRoute<SC_ROOM_INFO_SND, ChannelOverlay::None, IChannelRoomHandler>,
    ChannelRoute<SC_ROOM_GAME_START, ChannelOverlay::Small, IChannelRoomHandler>,
    ChannelRoute<SC_ROOM_PLAY_INFO, ChannelOverlay::None, IChannelRoomHandler>,

    // The online match.
    ChannelRoute<SC_GAME_TURN_DICE_READY, ChannelOverlay::None, IChannelMatchHandler>,
    ChannelRoute<SC_GAME_DICE_RESULT, ChannelOverlay::None, IChannelMatchHandler>,
    ChannelRoute<SC_GAME_SELECT_MARKER, ChannelOverlay::None, IChannelMatchHandler>,
    ChannelRoute<SC_GAME_SELECT_MARKER_ERR, ChannelOverlay::None, IChannelMatchHandler>,
    ChannelRoute<SC_GAME_MARKER_MOVE, ChannelOverlay::None, IChannelMatchHandler>,
    ChannelRoute<SC_GAME_WAIT_POINT_DEC, ChannelOverlay::None, IChannelMatchHandler>,
    ChannelRoute<SC_GAME_TURN_FINISH, ChannelOverlay::None, IChannelMatchHandler>,
    ChannelRoute<SC_GAME_PLAYER_GIVEUP, ChannelOverlay::None, IChannelMatchHandler>,
    ChannelRoute<SC_GAME_PLAYER_FINISH, ChannelOverlay::None, IChannelMatchHandler>,
    ChannelRoute<SC_GAME_OVER, ChannelOverlay::None, IChannelMatchHandler>,
    ChannelRoute<SC_GAME_DICE_AUTO_ROLL, ChannelOverlay::None, IChannelMatchHandler>,
    ChannelRoute<SC_ROOM_CHAT, ChannelOverlay::None, IChannelMatchHandler>,
    ChannelRoute<SC_PLAY_COM_END_RES, ChannelOverlay::None, IChannelMatchHandler>,

    // Buddies.
    ChannelRoute<SC_BUDDIES_LIST_INFO, ChannelOverlay::None, IChannelBuddyHandler>,
    ChannelRoute<SC_BUDDIES_LIST_DONE, ChannelOverlay::Small, IChannelBuddyHandler>,
    ChannelRoute<SC_BUDDIES_REGIST_RES, ChannelOverlay::Small, IChannelBuddyHandler>,
    ChannelRoute<SC_BUDDIES_ACCEPT_RES, ChannelOverlay::Small, IChannelBuddyHandler>,
    ChannelRoute<SC_BUDDIES_DELETE_RES, ChannelOverlay::Small, IChannelBuddyHandler>,
    ChannelRoute<SC_BUDDY_INVITE_SND, ChannelOverlay::None, IChannelBuddyHandler>,

    // Rewards.
    ChannelRoute<SC_LOBBY_ENTER_RES, ChannelOverlay::Small, IChannelRewardHandler>,
    ChannelRoute<SC_DAILY_BONUS_RES, ChannelOverlay::Small, IChannelRewardHandler>,
    ChannelRoute<SC_ADS_REWARD_RES, ChannelOverlay::Small, IChannelRewardHandler>,
    ChannelRoute<SC_SPIN_RES, ChannelOverlay::Small, IChannelRewardHandler>>;

// Every server message of the protocol has exactly one route.
static_assert(ChannelRoutes::Size == std::variant_size_v<S2CMessage>);
static_assert([]<class... M>(std::type_identity<std::variant<M...>>) {
    return ((ChannelRoutes::CountOf<M> == 1) && ...);
}(std::type_identity<S2CMessage>{}));
