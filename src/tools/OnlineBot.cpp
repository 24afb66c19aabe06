#include "tools/OnlineBot.h"

#include <chrono>

#include "board/ComputerChoice.h"
#include "network/Channel_Receiver.h"
#include "network/Channel_Sender.h"
#include "protocol/C2SMessages.h"

namespace {

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Nicknames are 2 to 12 letters, digits, '_' or '-'.
std::string NicknameFor(const std::string& id) {
    std::string n = "Bot";
    for (char c : id)
        if (n.size() < 12 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                              c == '_' || c == '-'))
            n += c;
    return n.size() >= 2 ? n : "Bot";
}

constexpr std::uint8_t GuestLogin = 2;

}  // namespace

OnlineBot::OnlineBot(OnlineBotOptions options, std::ostream& events)
    : m_options(std::move(options)), m_events(events) {}

void OnlineBot::Begin() {
    Channel_Sender* sender = Channel_Sender::Get();
    Channel_Receiver* receiver = Channel_Receiver::Get();
    if (!sender || !receiver) return Fail("no network object");
    sender->m_sources.lastLoginType = [] { return GuestLogin; };
    sender->m_sources.platformUserId = [id = m_options.id] { return id; };
    receiver->AddHandler(static_cast<IChannelLoginHandler*>(this));
    receiver->AddHandler(static_cast<IChannelUserHandler*>(this));
    receiver->AddHandler(static_cast<IChannelRoomHandler*>(this));
    receiver->AddHandler(static_cast<IChannelMatchHandler*>(this));
    sender->ConnectChannel_REQ();
}

void OnlineBot::OnDestroy() {
    if (Channel_Receiver* receiver = Channel_Receiver::Get()) {
        receiver->RemoveHandler(static_cast<IChannelLoginHandler*>(this));
        receiver->RemoveHandler(static_cast<IChannelUserHandler*>(this));
        receiver->RemoveHandler(static_cast<IChannelRoomHandler*>(this));
        receiver->RemoveHandler(static_cast<IChannelMatchHandler*>(this));
    }
}

void OnlineBot::Fail(std::string why) {
    if (m_error.empty()) m_error = std::move(why);
    m_done = true;
}

void OnlineBot::HandlePacket(const SC_LOGIN_RES& pkt) {
    if (pkt.sErrorCode == 1) {  // unknown id: a new account
        USER_BASIC_INFO profile;
        profile.szNickname = m_options.nickname.empty() ? NicknameFor(m_options.id) : m_options.nickname;
        profile.szNationCode = "UN";
        Channel_Sender::Get()->MEMBER_REGIST_REQ(profile);
        return;
    }
    if (pkt.sErrorCode != 0) return Fail("sign-in refused with code " + std::to_string(pkt.sErrorCode));
    m_uid = pkt.userBasicInfo.iUid;
    // The rejoin record of an unfinished match would follow the money; otherwise we go on.
    EnterRoom();
}

void OnlineBot::HandlePacket(const SC_MEMBER_REGIST_RES& pkt) {
    if (pkt.sErrorCode != 0)
        return Fail("registration refused with code " + std::to_string(pkt.sErrorCode) +
                    (pkt.sErrorCode == 1 ? " (nickname taken; choose one with --nickname)" : ""));
    m_uid = pkt.userBasicInfo.iUid;
    EnterRoom();
}

void OnlineBot::EnterRoom() {
    if (m_options.room != 0) {
        CS_ROOM_JOIN_REQ req;
        req.iRoomNumber = m_options.room;
        Channel_Sender::Get()->Send(req);
        return;
    }
    CS_ROOM_MATCH_REQ req;
    req.iBetIndex = m_options.stake;
    req.byMaxPlayer = static_cast<std::uint8_t>(m_options.seats);
    req.byGameMode = static_cast<std::uint8_t>(m_options.mode);
    Channel_Sender::Get()->Send(req);
}

void OnlineBot::HandlePacket(const SC_ROOM_REJOIN_INFO&) {
    // The match request already went out and is refused (in a room); the match state comes next.
    m_rejoining = true;
    Channel_Sender::Get()->Send(CS_ROOM_PLAY_INFO_ALL{});
}

void OnlineBot::HandlePacket(const SC_ROOM_MATCH_RES& pkt) {
    if (pkt.sErrorCode != 0 && !m_rejoining)
        Fail("matching refused with code " + std::to_string(pkt.sErrorCode));
}

void OnlineBot::HandlePacket(const SC_ROOM_JOIN_RES& pkt) {
    if (pkt.sErrorCode != 0 && !m_rejoining)
        Fail("joining refused with code " + std::to_string(pkt.sErrorCode));
}

void OnlineBot::HandlePacket(const SC_ROOM_INFO_SND& pkt) {
    for (const auto& p : pkt.lstPlayerInfos)
        if (p.iUid == m_uid) m_order = p.byPlayerOrder;
}

int OnlineBot::ListIndexOf(int order) const {
    if (order < 0 || order >= static_cast<int>(m_zoneOfOrder.size())) return -1;
    return m_zoneOfOrder[static_cast<std::size_t>(order)] - 1;
}

void OnlineBot::HandlePacket(const SC_ROOM_GAME_START& pkt) {
    m_zoneOfOrder.assign(pkt.zoneInfoList.size(), 0);
    for (const auto& z : pkt.zoneInfoList)
        if (z.byPlayerOrder < m_zoneOfOrder.size()) m_zoneOfOrder[z.byPlayerOrder] = z.byZoneIndex;
    m_rank.assign(m_zoneOfOrder.size(), 0);
    m_position = BoardPosition(m_board);
    if (m_options.events) {
        m_events << "match seats=" << m_zoneOfOrder.size() << " areas=" << m_board.AreaCount()
                 << " seat-areas=";
        for (std::size_t k = 0; k < m_zoneOfOrder.size(); ++k) m_events << (k ? "," : "") << m_zoneOfOrder[k];
        m_events << '\n';
    }
    Channel_Sender::Get()->GAME_LOAD_FIN();
}

void OnlineBot::HandlePacket(const SC_ROOM_PLAY_INFO& pkt) {
    m_zoneOfOrder.assign(pkt.zoneInfoList.size(), 0);
    for (const auto& z : pkt.zoneInfoList)
        if (z.byPlayerOrder < m_zoneOfOrder.size()) m_zoneOfOrder[z.byPlayerOrder] = z.byZoneIndex;
    m_rank.assign(m_zoneOfOrder.size(), 0);
    m_position = BoardPosition(m_board);
    for (const auto& m : pkt.lstMarkerInfo) {
        const int zone = m.byMarkerIndex / 10;
        const int token = m.byMarkerIndex % 10 - 1;
        const int index = m.sMapPos % 100;
        if (zone < 1 || zone > 4 || token < 0 || token > 3) continue;
        const int cell =
            m.sMapPos < 100 ? m_board.YardCell(zone, token) : m_board.Find(m.sMapPos / 100, index);
        if (cell >= 0) m_position.SetTokenCell(zone, token, cell);
    }
    Channel_Sender::Get()->GAME_LOAD_FIN();
}

void OnlineBot::HandlePacket(const SC_GAME_TURN_DICE_READY& pkt) {
    if (m_options.events) m_events << "turn seat=" << ListIndexOf(pkt.byPlayerOrder) << '\n';
    if (pkt.byPlayerOrder != m_order) return;
    m_rollPending = true;
    m_rollSentMs = NowMs();
    Channel_Sender::Get()->GAME_DICE_ROLL(1);
}

void OnlineBot::HandlePacket(const SC_GAME_DICE_RESULT& pkt) {
    if (pkt.byPlayerOrder == m_order && m_rollPending && !pkt.isServerProc) {
        m_latencies.push_back(NowMs() - m_rollSentMs);
    }
    if (pkt.byPlayerOrder == m_order) m_rollPending = false;
    m_die = pkt.byDiceEye;
    if (m_options.events)
        m_events << "roll seat=" << ListIndexOf(pkt.byPlayerOrder) << " die=" << int(pkt.byDiceEye) << '\n';
}

void OnlineBot::HandlePacket(const SC_GAME_SELECT_MARKER& pkt) {
    if (pkt.byPlayerOrder != m_order) return;
    const int zone = ListIndexOf(m_order) + 1;
    int token = ComputerChoice::ChooseToken(m_position, zone, m_die);
    std::uint8_t pick = 0;
    for (const auto& m : pkt.lstMarkers) {
        if (!m.enableSelect) continue;
        if (pick == 0 || m.byMarkerIndex % 10 - 1 == token) pick = m.byMarkerIndex;
    }
    // The computer's choice is always among the enabled ones; the first enabled serves otherwise.
    if (pick != 0) Channel_Sender::Get()->GAME_SELECT_MARKER(pick);
}

void OnlineBot::HandlePacket(const SC_GAME_MARKER_MOVE& pkt) {
    const int zone = pkt.byMarkerIndex / 10;
    const int token = pkt.byMarkerIndex % 10;
    auto cellText = [&](int serverCell, int ownZone) {
        return serverCell < 100 ? std::to_string(ownZone) + ":0"
                                : std::to_string(serverCell / 100) + ":" + std::to_string(serverCell % 100);
    };
    if (m_options.events) {
        m_events << "move seat=" << zone - 1 << " token=" << token
                 << " from=" << cellText(pkt.sMapPosStart, zone) << " to=" << cellText(pkt.sMapPosMove, zone);
        for (const auto& c : pkt.lstCatchMarkers)
            m_events << " capture=" << c.byMarkerIndex / 10 - 1 << ":" << c.byMarkerIndex % 10;
        if (pkt.sMapPosMove % 100 == BoardTopology::GoalIndex) m_events << " goal";
        m_events << '\n';
    }
    if (zone >= 1 && zone <= 4 && token >= 1 && token <= 4) {
        const int to = pkt.sMapPosMove < 100 ? m_board.YardCell(zone, token - 1)
                                             : m_board.Find(pkt.sMapPosMove / 100, pkt.sMapPosMove % 100);
        if (to >= 0) m_position.SetTokenCell(zone, token - 1, to);
    }
    for (const auto& c : pkt.lstCatchMarkers) {
        const int cz = c.byMarkerIndex / 10;
        const int ct = c.byMarkerIndex % 10 - 1;
        if (cz >= 1 && cz <= 4 && ct >= 0 && ct <= 3)
            m_position.SetTokenCell(cz, ct, m_board.YardCell(cz, ct));
    }
}

void OnlineBot::HandlePacket(const SC_GAME_TURN_FINISH& pkt) {
    Channel_Sender::Get()->GAME_TURN_NEXT(pkt.byPlayerOrder, pkt.iCheckCode);
}

void OnlineBot::HandlePacket(const SC_GAME_PLAYER_GIVEUP& pkt) {
    if (m_options.events) m_events << "giveup seat=" << ListIndexOf(pkt.byPlayerOrder) << '\n';
}

void OnlineBot::HandlePacket(const SC_GAME_PLAYER_FINISH& pkt) {
    if (pkt.byPlayerOrder < m_rank.size()) m_rank[pkt.byPlayerOrder] = pkt.byRankOrder;
}

void OnlineBot::HandlePacket(const SC_GAME_OVER&) {
    if (m_options.events) {
        // In board list order, as the offline runner prints it.
        std::vector<std::pair<int, int>> byList;
        for (std::size_t k = 0; k < m_zoneOfOrder.size(); ++k)
            byList.push_back({m_zoneOfOrder[k] - 1, m_rank[k]});
        std::sort(byList.begin(), byList.end());
        m_events << "ranking";
        for (auto [list, rank] : byList) m_events << ' ' << list << '=' << rank;
        m_events << '\n';
        m_events.flush();
    }
    ++m_played;
    m_order = -1;
    m_rejoining = false;
    if (m_played >= m_options.matches) {
        m_done = true;
        return;
    }
    EnterRoom();
}
