// dorvani-hostile: every hostile-client attack at once against a dorvani-server on this machine,
// for a given time, while a well-behaved client is timed; a report per attack and PASS or FAIL.
#include <arpa/inet.h>
#include <sys/resource.h>
#include <CLI/CLI.hpp>

#include <cstdio>

#include "tools/hostile/HostileRun.h"

int main(int argc, char** argv) {
    hostile::HostileOptions o;
    CLI::App app{
        "dorvani-hostile: runs hostile clients against a dorvani-server on this machine for a given time\n"
        "(bad framing, a wrong check byte, unknown ids, huge counts, requests before the key exchange,\n"
        "floods, half-open connections, slow readers, requests for another user's account, seat or room,\n"
        "replayed check codes, rewards past their limit, HTTP header streams, slow HTTP clients and HTTP\n"
        "connection floods, registration floods, friend-room guessing, bad picture addresses) while a "
        "well-behaved client signs in and sends\n"
        "requests. Reports per attack what the server did and the client's answer times; exit code 0 on "
        "PASS.\n"
        "Attackers connect from 127.x.y.z source addresses, the well-behaved client from 127.0.0.1."};
    app.add_option("--host", o.host, "the server's address (loopback only)")->capture_default_str();
    app.add_option("--port", o.port, "the server's channel port")->required();
    app.add_option("--seconds", o.seconds, "how long the attacks run")
        ->check(CLI::Range(1, 3600))
        ->capture_default_str();
    app.add_option("--half-open", o.halfOpen, "connections that never send")
        ->check(CLI::Range(0, 15000))
        ->capture_default_str();
    app.add_option("--trickles", o.trickles, "connections that send a header byte every two seconds")
        ->check(CLI::Range(0, 5000))
        ->capture_default_str();
    app.add_option("--flooders", o.flooders, "connections per flood wave")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    app.add_option("--slow-readers", o.slowReaders, "signed-in connections that never read")
        ->check(CLI::Range(0, 1000))
        ->capture_default_str();
    app.add_option("--match-pairs", o.matchPairs, "pairs of accounts playing matches")
        ->check(CLI::Range(1, 50))
        ->capture_default_str();
    app.add_option("--key-deadline", o.keyDeadlineSec, "the server's Limits.KeyExchangeTimeoutSec")
        ->capture_default_str();
    app.add_option("--per-address", o.perAddress, "the server's Limits.ConnectionsPerAddress")
        ->check(CLI::Range(3, 10000))
        ->capture_default_str();
    app.add_option("--good-rate", o.goodRate, "the well-behaved client's requests per second")
        ->check(CLI::Range(1, 25))
        ->capture_default_str();
    app.add_option("--p99-target", o.p99TargetMs, "the well-behaved client's p99 target in milliseconds")
        ->capture_default_str();
    app.add_option("--http-port", o.httpPort,
                   "the server's HTTP port; without it the HTTP attacks do not run")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--http-per-address", o.httpPerAddress, "the server's Limits.HttpConnectionsPerAddress")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    app.add_option("--http-timeout", o.httpTimeoutSec, "the server's Limits.HttpRequestTimeoutSec")
        ->check(CLI::Range(1, 3600))
        ->capture_default_str();
    app.add_option("--registrations", o.registrationsPerAddress,
                   "the server's Limits.RegistrationsPerAddress")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    app.add_option("--room-joins", o.failedRoomJoins, "the server's Limits.FailedRoomJoinsPerAddress")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    app.add_option("--buddy-requests", o.buddyRequestCap, "the server's Buddies.MaxPendingRequests")
        ->check(CLI::Range(0, 1000))
        ->capture_default_str();
    app.add_option("--buddy-sent", o.buddySentCap, "the server's Buddies.MaxSentRequests")
        ->check(CLI::Range(0, 1000))
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    // The attacks are for a server of one's own: only loopback addresses are accepted.
    in_addr host{};
    if (::inet_pton(AF_INET, o.host.c_str(), &host) != 1 || (ntohl(host.s_addr) >> 24) != 127) {
        std::fprintf(stderr, "dorvani-hostile: --host must be a 127.x.y.z loopback address\n");
        return 2;
    }
    // Thousands of connections need descriptors: take the hard limit.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    hostile::HostileRun run(o);
    return run.Run() ? 0 : 1;
}
