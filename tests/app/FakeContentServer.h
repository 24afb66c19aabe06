#pragma once
// A loopback content server for the client's tests: publishes a status file (404 while it is
// empty) and answers the live-server lookup from a list of answers, the last one repeated. Kept
// apart from the client's headers: the HTTP library's system headers clash with the protocol's.
#include <memory>
#include <string>
#include <vector>

class FakeContentServer {
public:
    FakeContentServer();
    ~FakeContentServer();
    FakeContentServer(const FakeContentServer&) = delete;
    FakeContentServer& operator=(const FakeContentServer&) = delete;

    int Port() const;
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(Port()); }
    void SetStatus(std::string text);
    void SetLookupAnswers(std::vector<std::string> answers);
    int Lookups() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
