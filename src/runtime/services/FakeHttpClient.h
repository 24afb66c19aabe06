#pragma once
// The HTTP test double: answers are scripted per URL and arrive after a given number of polls;
// every request made is recorded. An answer with an error status (>= 400) and no error text gets
// the same error text as the real client ("HTTP error 404").
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/IHttpClient.h"

namespace rt {

struct FakeHttpAnswer {
    long status = 200;
    std::string body;    // given to the response as both text and bytes
    std::string error;   // network error text; when set, the status is ignored and reported as 0
    int delayPolls = 0;  // the transfer is done on the (delayPolls + 1)-th Poll() after the request
};

struct FakeHttpRequest {
    std::string url;
    HttpHeaders headers;
    double timeoutSeconds = 0;
};

class FakeHttpClient : public IHttpClient {
public:
    FakeHttpClient();
    ~FakeHttpClient() override;

    std::shared_ptr<HttpTransfer> Get(const std::string& url, const HttpHeaders& headers = {},
                                      double timeoutSeconds = 30.0) override;
    void Poll() override;

    // Appends an answer for this exact URL. Each request takes the next answer; the last one
    // stays and answers every later request.
    void Script(const std::string& url, FakeHttpAnswer answer);
    // Answer for URLs with no script; by default a network error naming the URL.
    void SetDefaultAnswer(FakeHttpAnswer answer) { m_defaultAnswer = std::move(answer); }
    void ClearScript() { m_scripts.clear(); }

    const std::vector<FakeHttpRequest>& Requests() const { return m_requests; }
    std::size_t PendingCount() const { return m_pending.size(); }
    std::size_t PollCount() const { return m_pollCount; }

    class Transfer;

private:
    FakeHttpAnswer NextAnswer(const std::string& url);

    std::map<std::string, std::deque<FakeHttpAnswer>> m_scripts;
    std::optional<FakeHttpAnswer> m_defaultAnswer;
    std::vector<FakeHttpRequest> m_requests;
    struct Pending {
        std::shared_ptr<Transfer> transfer;
        FakeHttpAnswer answer;
        int pollsLeft = 0;
    };
    std::vector<Pending> m_pending;
    std::size_t m_pollCount = 0;
};

}  // namespace rt
