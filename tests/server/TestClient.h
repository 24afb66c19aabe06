#pragma once
// A channel client for the server tests, built from the protocol's own pieces over a blocking
// loopback socket: it sends requests scrambled with its key and reads whole server messages.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "protocol/C2SMessages.h"
#include "protocol/S2CMessages.h"

namespace servertest {

class TestClient {
public:
    // A receive buffer given is set before connecting, so the window stays that small.
    explicit TestClient(int port, int receiveBuffer = 0) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (receiveBuffer > 0)
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
        int one = 1;
        if (m_fd >= 0) ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    ~TestClient() {
        if (m_fd >= 0) ::close(m_fd);
    }
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    bool Connected() const { return m_fd >= 0; }
    std::uint32_t key = 0;

    void WriteRaw(const std::vector<std::uint8_t>& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const auto n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }

    template <class T>
    void Send(const T& msg) {
        AssembledBuffer out;
        PacketAssembler::AssemblePacket(out, T::Id, ++m_number, key, msg);
        WriteRaw({out.stream.begin(), out.stream.begin() + out.size});
    }

    // The next server message, or nothing when none arrives in time or the server closed.
    std::optional<S2CMessage> Receive(int waitMs = 3000) {
        std::vector<std::uint8_t> head = ReadExactly(2, waitMs);
        if (head.size() != 2) return std::nullopt;
        const int len = head[0] | (head[1] << 8);
        if (len < HEADER::SIZE) return std::nullopt;
        auto rest = ReadExactly(static_cast<std::size_t>(len - 2), waitMs);
        if (rest.size() != static_cast<std::size_t>(len - 2)) return std::nullopt;
        head.insert(head.end(), rest.begin(), rest.end());
        lastRaw = head;
        auto read = S2CRegistry::ReadPacket(head, key);
        lastStatus = static_cast<int>(read.status);
        lastId = head[2] | (head[3] << 8);
        if (read.status != PacketStatus::Ok) return std::nullopt;
        return std::move(read.message);
    }

    // The next message if it is a T.
    template <class T>
    std::optional<T> Expect(int waitMs = 3000) {
        auto m = Receive(waitMs);
        if (!m) return std::nullopt;
        if (const T* t = std::get_if<T>(&*m)) return *t;
        lastUnexpected = static_cast<int>(MessageId(*m));
        return std::nullopt;
    }

    // The code of an SC_PACK_ERROR_CODE, or -1 when something else (or nothing) came.
    int ExpectPackError() {
        auto e = Expect<SC_PACK_ERROR_CODE>();
        return e ? e->sErrorCode : -1;
    }

    // True when the server closes the connection within the wait (messages before are dropped).
    bool ClosedByServer(int waitMs = 3000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        std::uint8_t buf[4096];
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const auto n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n <= 0) return true;
        }
        return false;
    }

    // Something can be read within the wait (a whole message follows, as the server writes them whole).
    bool Readable(int waitMs = 0) {
        pollfd p{m_fd, POLLIN, 0};
        return ::poll(&p, 1, waitMs) > 0;
    }
    int Fd() const { return m_fd; }
    // Closes the connection from this side, as a dropped client would.
    void Drop() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

    // Nothing arrives within the wait.
    bool Quiet(int waitMs = 300) {
        pollfd p{m_fd, POLLIN, 0};
        return ::poll(&p, 1, waitMs) == 0;
    }

    bool KeyExchange(int version = 1) {
        CS_ENCRYPT_KEY_REQ req;
        req.iClientPacketVersion = version;
        Send(req);
        auto res = Expect<SC_ENCRYPT_KEY_RES>();
        if (!res || res->sErrorCode != 0) return false;
        key = res->iEncryptKey;
        return true;
    }

    struct SignIn {
        std::int16_t code = -1;
        USER_BASIC_INFO user;
        SC_USER_GAME_INFO game;
        SC_USER_MONEY_INFO money;
    };
    // A login; on success the account's game and money messages are read as well.
    SignIn Login(std::uint8_t type, const std::string& id) {
        CS_LOGIN_REQ req;
        req.bFlatformType = type;
        req.szFlatformId = id;
        Send(req);
        SignIn out;
        auto res = Expect<SC_LOGIN_RES>();
        if (!res) return out;
        out.code = res->sErrorCode;
        if (out.code == 0) ReadAccount(out, res->userBasicInfo);
        return out;
    }
    SignIn Register(std::uint8_t type, const std::string& id, const std::string& nickname,
                    const std::string& nation = "KR", std::uint8_t avatar = 3) {
        CS_MEMBER_REGIST_REQ req;
        req.bFlatformType = type;
        req.szPlatformId = id;
        req.szNickname = nickname;
        req.szNationCode = nation;
        req.bAvatarIcon = avatar;
        Send(req);
        SignIn out;
        auto res = Expect<SC_MEMBER_REGIST_RES>();
        if (!res) return out;
        out.code = res->sErrorCode;
        if (out.code == 0) ReadAccount(out, res->userBasicInfo);
        return out;
    }

    std::vector<std::uint8_t> lastRaw;
    int lastStatus = -1;  // of the read step, for failure messages
    int lastId = -1;
    int lastUnexpected = -1;

private:
    void ReadAccount(SignIn& out, const USER_BASIC_INFO& user) {
        out.user = user;
        if (auto g = Expect<SC_USER_GAME_INFO>()) out.game = *g;
        if (auto m = Expect<SC_USER_MONEY_INFO>()) out.money = *m;
    }

    std::vector<std::uint8_t> ReadExactly(std::size_t n, int waitMs) {
        std::vector<std::uint8_t> out;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (out.size() < n) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                    .count();
            if (left <= 0) break;
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            std::uint8_t buf[8192];
            const auto got = ::recv(m_fd, buf, std::min(sizeof buf, n - out.size()), 0);
            if (got <= 0) break;
            out.insert(out.end(), buf, buf + got);
        }
        return out;
    }

    int m_fd = -1;
    std::int32_t m_number = 0;
};

// The server's end of a client's loopback connection as the kernel reports it: its timer (2 is
// keep-alive) and the bytes the server has not read yet. Empty when it is not found.
struct ServerSocketState {
    int timer = -1;
    long unreadBytes = -1;
};
inline std::optional<ServerSocketState> ServerSideSocket(int serverPort, int clientFd) {
    sockaddr_in local{};
    socklen_t len = sizeof local;
    if (::getsockname(clientFd, reinterpret_cast<sockaddr*>(&local), &len) != 0) return std::nullopt;
    const int clientPort = ntohs(local.sin_port);
    std::ifstream in("/proc/net/tcp");
    std::string line;
    std::getline(in, line);
    const auto port = [](const std::string& a) { return std::stoi(a.substr(a.find(':') + 1), nullptr, 16); };
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::string slot, self, peer, state, queues, timer;
        f >> slot >> self >> peer >> state >> queues >> timer;
        if (port(self) != serverPort || port(peer) != clientPort) continue;
        ServerSocketState out;
        out.timer = std::stoi(timer.substr(0, 2), nullptr, 16);
        out.unreadBytes = std::stol(queues.substr(queues.find(':') + 1), nullptr, 16);
        return out;
    }
    return std::nullopt;
}

}  // namespace servertest
