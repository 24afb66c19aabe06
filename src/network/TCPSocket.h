#pragma once
// One TCP connection to a server: name resolution, a connect driven by the per-frame poll and
// bounded by its time-out, non-blocking sends, and the poll that feeds the receive buffer to the
// read step of the concrete connection. It knows nothing about messages.
//
//     socket.BeginConnect(host, port, std::chrono::seconds(5));  // returns at once
//     ...                                                       // each frame: socket.Poll()
//     void OnConnectFinished(bool connected) override;          // reported by one of those polls
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/SocketApi.h"

// Reason codes passed to Close and OnClose besides the socket's own error numbers.
enum class SOCKET_ERROR : int {
    unknown = -1,                  // the server closed the connection
    closed_by_serverside = -2,     // reserved; never produced by the client
    receive_head_size_wrong = -3,  // a received length outside 14..8192
    packet_id_invalid = -4,        // a received id beyond the connection's range
    packet_parsing_error = -5,     // a received body did not parse to its exact length
};

class TCPSocket {
public:
    static constexpr int BufferSize = 16384;
    // Socket errors are reported in the Windows Sockets numbering (10035 would block, 10061
    // refused): error texts and close codes carry these numbers on every platform.
    static constexpr int WouldBlock = 10035;
    static constexpr int NoBufferSpace = 10055;
    // Bytes a peer may leave unread before the connection is given up (requests are small packets).
    static constexpr std::size_t MaxPendingSend = 1u << 20;

    // A resolved address with its family; the port is filled in by Connect.
    struct EndPoint {
        sock::Address address;
        int family = 0;  // the system's AF_INET or AF_INET6
        // "InterNetwork" or "InterNetworkV6", as the connect log names them.
        std::string FamilyName() const;
        std::string ToString() const;
    };

    // What the receive buffer holds: received bytes not yet consumed, from the front.
    struct ReceiveBuffer {
        std::array<std::uint8_t, BufferSize> stream{};
        int size = 0;
    };

    TCPSocket();
    TCPSocket(const TCPSocket&) = delete;
    TCPSocket& operator=(const TCPSocket&) = delete;
    virtual ~TCPSocket();

    virtual bool IsConnected() const;

    // First IPv4 or IPv6 address of the name, in the resolver's order; none when there is none.
    static std::optional<EndPoint> GetIPAddress(const std::string& strAddress);

    // Starts connecting and returns at once; the time-out runs from here and covers the name's
    // lookup. Each later Poll advances it with zero-time checks only, and the poll that sees the
    // outcome calls OnConnectFinished, once; failures are reported as a blocking connect reports
    // them (OnErrorMessage, or only a warning for an unknown address). An address is taken as it
    // stands; a name is looked up on a helper thread whose answer the polls pick up. Starting
    // again, Disconnect or Close give up a connect under way without a report.
    void BeginConnect(const std::string& host, int port, std::chrono::milliseconds timeout);
    bool IsConnecting() const;

    // The same, waiting for the outcome, for callers outside a frame (tools and tests).
    bool Connect(const std::string& host, int port, int timeoutSec);
    bool Connect(const std::string& host, int port, std::chrono::milliseconds timeout);

    // Ends the connection without OnClose and without marking the object closed.
    void Disconnect(bool bReuseSocket);
    // Once per object: shuts the socket and calls OnClose(errCode).
    void Close(int errCode);

    // One packet; what the kernel does not take now is kept and flushed on later polls, in order.
    void Send(const std::uint8_t* data, int dataLen);
    // Once per frame: advance a connect under way, flush pending sends, read what is ready, offer
    // it to OnRead.
    void Poll();

    bool IsClosed() const { return m_isClosed; }
    // The socket's descriptor (-1 before connecting), for a program that waits on it between frames.
    int Descriptor() const { return m_sock; }
    std::size_t PendingSendBytes() const { return m_sendBuf.size(); }
    const ReceiveBuffer& GetReceiveBuffer() const { return m_recvBuf; }

    // A POSIX errno in the Windows Sockets numbering (EWOULDBLOCK is 10035, ECONNREFUSED 10061).
    static int SocketErrorNumber(int posixErrno);

protected:
    virtual void OnClose(int errCode) = 0;
    // Consumed bytes from the front: 0 waits for more, negative when the stream is corrupt.
    virtual int OnRead(std::uint8_t* data, int dataLen) = 0;
    virtual void OnErrorMessage(const std::string& strErrorMessage) = 0;
    // The outcome of a connect, from the poll (or the waiting Connect) that saw it.
    virtual void OnConnectFinished(bool /*connected*/) {}

private:
    struct PendingConnect;
    // One step of the connect under way: zero-time checks, or waiting up to its deadline.
    void AdvanceConnect(bool wait);
    void FinishConnect(bool connected);

    void CloseDescriptor();
    // False when the connection broke while flushing (the error has been reported).
    bool FlushSendBuffer();
    void ReportSendError(int posixErrno);
    void ReadStep();

    int m_sock = -1;
    bool m_connected = false;
    bool m_isClosed = false;
    ReceiveBuffer m_recvBuf;
    std::vector<std::uint8_t> m_sendBuf;
    std::unique_ptr<PendingConnect> m_connect;
};
