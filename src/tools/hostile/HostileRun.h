#pragma once
// A run of every hostile attack at once against one server, for a given time, while a
// well-behaved client signs in and sends requests continuously and times its answers. Each
// attack keeps a tally of what the server did to it (closed the connection, answered with a
// code, or answered as if nothing were wrong), and the run ends with a report and a verdict.
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace hostile {

struct HostileOptions {
    std::string host = "127.0.0.1";
    int port = 7100;
    int seconds = 60;
    int halfOpen = 3000;      // connections that never send a byte
    int trickles = 100;       // connections that send a byte of a header now and then
    int flooders = 50;        // connections at a time sending far above the request rate
    int slowReaders = 20;     // signed-in connections that send within the rate and never read
    int matchPairs = 2;       // pairs of accounts that play matches, one of each replaying old check codes
    int keyDeadlineSec = 15;  // the server's Limits.KeyExchangeTimeoutSec
    int perAddress = 32;      // the server's Limits.ConnectionsPerAddress
    int goodRate = 20;        // the well-behaved client's requests per second
    double p99TargetMs = 50;
    // HTTP and account limits of the server, for the families that test them (HostileHttp.cpp,
    // HostileAccounts.cpp). No HTTP port: the HTTP families do not run.
    int httpPort = 0;
    int httpPerAddress = 16;           // Limits.HttpConnectionsPerAddress
    int httpTimeoutSec = 10;           // Limits.HttpRequestTimeoutSec
    int registrationsPerAddress = 20;  // Limits.RegistrationsPerAddress
    int failedRoomJoins = 20;          // Limits.FailedRoomJoinsPerAddress
    // Buddy and computer-game limits, for the families that test them (HostileMoney.cpp).
    int buddyRequestCap = 50;  // Buddies.MaxPendingRequests
    int buddySentCap = 20;     // Buddies.MaxSentRequests
};

// What the server did to one kind of attack.
struct Tally {
    std::string name;
    int family = 0;           // the report lists the families in a fixed order
    bool wantClose = false;   // the right outcome is a closed connection...
    std::set<int> wantCodes;  // ...or one of these codes (for a video: what it paid)
    bool openIsFine = false;  // still open at the end is no fault (within the limits)
    long tries = 0;
    long closed = 0;
    std::map<int, long> codes;
    long answered = 0;  // answered as if the request were sound, or not at all: a fault
    long openAtEnd = 0;

    void Closed() { ++closed; }
    void Code(int c) { ++codes[c]; }
    bool Ok() const;
    std::string Outcome() const;
};

struct GoodClientReport {
    long requests = 0;
    long missed = 0;  // no answer within two seconds
    long reconnects = 0;
    std::vector<double> latenciesMs;
    bool stateKept = false;
    std::string state;  // what was checked, for the report
};

class HostileRun {
public:
    explicit HostileRun(HostileOptions options) : m_o(std::move(options)) {}
    // Runs every attack and the good client for the options' time; prints the report on stdout.
    // True when every attack got its right outcome and the good client's p99 met the target.
    bool Run();

private:
    Tally& NewTally(const std::string& name, bool wantClose, std::set<int> codes = {},
                    bool openIsFine = false);
    std::string NextAddress();  // a fresh loopback source address
    bool Stopping() const { return m_stop.load(); }

    void GoodClient();
    void Framing();
    void Refusals();
    void Floods();
    void HalfOpen();
    void SlowReaders();
    void MatchReplays();
    // HostileHttp.cpp
    void HttpHeaderStream();
    void HttpSlowClients();
    void HttpConnectionFlood();
    // HostileAccounts.cpp
    void RegistrationFlood();
    void RoomGuessing();
    void BadPictures();
    // HostileMoney.cpp
    void BuddyFloods();
    void BuddyAskEverybody();
    void ComputerPayLoop();

    HostileOptions m_o;
    std::atomic<bool> m_stop{false};
    std::atomic<std::uint32_t> m_nextAddress{0};
    std::atomic<int> m_nextAccount{0};
    std::mutex m_tallyLock;  // guards the list only; each tally is written by one thread
    std::deque<Tally> m_tallies;
    // The well-behaved user the attacks aim at.
    std::atomic<std::int32_t> m_victimUid{0};
    GoodClientReport m_good;
};

}  // namespace hostile
