#pragma once
// HTTP GET over libcurl's multi interface. Transfers advance only inside Poll(), which the
// runtime calls once per frame and which never waits on the network. Only http and https
// addresses are fetched (redirects too); network failures and answers with an error status
// (>= 400) are reported with an error text; bodies larger than MaxBodyBytes are cut off with an
// error. A time-out of zero or less means none. A transfer nobody holds any more, or one that was
// aborted, is dropped at the next Poll.
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "runtime/IHttpClient.h"

namespace rt {

class CurlHttpClient : public IHttpClient {
public:
    static constexpr std::size_t MaxBodyBytes = 32u << 20;

    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::shared_ptr<HttpTransfer> Get(const std::string& url, const HttpHeaders& headers = {},
                                      double timeoutSeconds = 30.0) override;
    void Poll() override;
    bool InFlight() const override { return !m_active.empty(); }

    std::size_t ActiveCount() const { return m_active.size(); }

    class Transfer;

private:
    void Remove(void* easy);

    void* m_multi = nullptr;                              // CURLM*
    std::map<void*, std::shared_ptr<Transfer>> m_active;  // by CURL*
};

}  // namespace rt
