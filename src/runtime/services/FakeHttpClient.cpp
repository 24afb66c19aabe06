/*
 * Plays scripted answers through the same request and poll cycle a network client would have. Get
 * picks the answer at once and queues it with a countdown; Poll counts down, finishes the
 * transfers that are due and drops them from the queue. The caller and the queue share each
 * transfer, so an Abort by the caller is seen by the next Poll.
 */
#include "runtime/services/FakeHttpClient.h"

#include <algorithm>

#include "runtime/services/HttpStatus.h"
#include "runtime/services/PictureCodec.h"

namespace rt {

class FakeHttpClient::Transfer : public HttpTransfer {
public:
    bool IsDone() const override { return m_done; }
    const HttpResponse& Response() const override { return m_response; }
    Picture DecodePicture() const override {
        return m_done ? PictureCodec::Decode(m_response.bytes) : Picture{};
    }
    void Abort() override {
        if (m_done) return;
        m_response = HttpResponse{};
        m_response.error = "Aborted";
        m_done = true;
    }

    void Finish(const FakeHttpAnswer& answer) {
        // An aborted transfer stays queued until a Poll removes it, so without this check its
        // answer could overwrite "Aborted".
        if (m_done) return;
        if (!answer.error.empty()) {
            m_response.status = 0;
            m_response.error = answer.error;
        } else {
            m_response.status = answer.status;
            if (HttpStatus::IsError(answer.status)) m_response.error = HttpStatus::ErrorText(answer.status);
        }
        m_response.text = answer.body;
        m_response.bytes.assign(answer.body.begin(), answer.body.end());
        m_done = true;
    }

private:
    bool m_done = false;
    HttpResponse m_response;
};

FakeHttpClient::FakeHttpClient() = default;
FakeHttpClient::~FakeHttpClient() = default;

std::shared_ptr<HttpTransfer> FakeHttpClient::Get(const std::string& url, const HttpHeaders& headers,
                                                  double timeoutSeconds) {
    m_requests.push_back({url, headers, timeoutSeconds});
    auto transfer = std::make_shared<Transfer>();
    FakeHttpAnswer answer = NextAnswer(url);
    // A negative delay counts as 0. With delayPolls 2 the count is 3, so the third Poll finishes
    // the transfer.
    int polls = std::max(answer.delayPolls, 0) + 1;
    m_pending.push_back({transfer, std::move(answer), polls});
    return transfer;
}

void FakeHttpClient::Poll() {
    ++m_pollCount;
    for (auto& pending : m_pending) {
        if (--pending.pollsLeft <= 0) pending.transfer->Finish(pending.answer);
    }
    // Aborted transfers go here too, even with polls left; until then PendingCount still includes
    // them.
    std::erase_if(m_pending, [](const Pending& p) { return p.transfer->IsDone(); });
}

void FakeHttpClient::Script(const std::string& url, FakeHttpAnswer answer) {
    m_scripts[url].push_back(std::move(answer));
}

FakeHttpAnswer FakeHttpClient::NextAnswer(const std::string& url) {
    auto it = m_scripts.find(url);
    if (it != m_scripts.end() && !it->second.empty()) {
        FakeHttpAnswer answer = it->second.front();
        // The last answer is never popped: with A and B scripted, three requests get A, B, B.
        if (it->second.size() > 1) it->second.pop_front();
        return answer;
    }
    if (m_defaultAnswer) return *m_defaultAnswer;
    FakeHttpAnswer unscripted;
    unscripted.error = "No answer scripted for " + url;
    return unscripted;
}

}  // namespace rt
