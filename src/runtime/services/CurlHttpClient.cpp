/*
 * Runs HTTP GET requests side by side on one libcurl multi handle, without threads of its own. Get
 * checks the address and headers, sets up an easy handle and files the Transfer in m_active; Poll
 * then drops unwanted transfers, lets curl move the rest forward and finishes those that are done.
 * While curl works, OnBody gathers the body inside the Transfer, and Finish turns it into the
 * response the caller sees. Refusals and set-up failures come back as a transfer that is already
 * done and carries an error, so callers have one path for all results.
 */
#include "runtime/services/CurlHttpClient.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <vector>

#include <curl/curl.h>

#include "base/Log.h"
#include "runtime/services/HttpStatus.h"
#include "runtime/services/PictureCodec.h"

namespace rt {
namespace {

bool IsWebAddress(const std::string& url) {
    std::string lower;
    for (std::size_t i = 0; i < std::min<std::size_t>(url.size(), 8); ++i) {
        lower += char(std::tolower(static_cast<unsigned char>(url[i])));
    }
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

// A header that holds a line break or a NUL would let its value add headers of its own.
bool IsCleanHeader(const std::string& name, const std::string& value) {
    auto bad = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
    // A colon in the name would end it early once name and value are joined as \"name: value\".
    return !name.empty() && name.find(':') == std::string::npos &&
           std::none_of(name.begin(), name.end(), bad) && std::none_of(value.begin(), value.end(), bad);
}

}  // namespace

// Shared by the caller and m_active. The curl callbacks hold its raw address, so it must outlive
// its easy handle, which Release frees.
class CurlHttpClient::Transfer : public HttpTransfer {
public:
    ~Transfer() override { Release(); }

    bool IsDone() const override { return m_done; }
    const HttpResponse& Response() const override { return m_response; }
    Picture DecodePicture() const override {
        return m_done ? PictureCodec::Decode(m_response.bytes) : Picture{};
    }
    // The caller sees the error at once, but the handle stays with curl until the next Poll reads
    // the flag. Aborting a finished transfer changes nothing, so its response is kept.
    void Abort() override {
        if (m_done) return;
        Fail("Aborted");
        m_abortRequested = true;
    }

    void Fail(std::string error) {
        m_response = HttpResponse{};
        m_response.error = std::move(error);
        m_done = true;
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        std::size_t bytes = size * count;
        // Checked before appending, so the stored body never passes the limit; a body of exactly
        // MaxBodyBytes (33,554,432) is still accepted.
        if (transfer->m_body.size() + bytes > MaxBodyBytes) {
            transfer->m_tooLarge = true;
            return 0;  // makes curl stop with a write error
        }
        transfer->m_body.append(data, bytes);
        return bytes;
    }

    // Must run before Release, as it still asks the easy handle for the status. The size check
    // comes first because stopping in OnBody also makes curl report a write error, which would
    // hide the real reason. Bytes received before a failure stay in the response, next to the
    // error.
    void Finish(CURLcode code) {
        long status = 0;
        curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
        m_response = HttpResponse{};
        m_response.status = status;
        if (m_tooLarge) {
            m_response.error = "Answer larger than " + std::to_string(MaxBodyBytes) + " bytes";
        } else if (code != CURLE_OK) {
            m_response.error = m_errorText[0] ? m_errorText : curl_easy_strerror(code);
        } else if (HttpStatus::IsError(status)) {
            m_response.error = HttpStatus::ErrorText(status);
        }
        // The bytes are copied before the string is moved into text; the other way round they
        // would come out empty.
        m_response.bytes.assign(m_body.begin(), m_body.end());
        m_response.text = std::move(m_body);
        m_body.clear();
        m_done = true;
    }

    // The easy handle goes first because it still refers to the header list. Nulling both pointers
    // lets this run again from the destructor.
    void Release() {
        if (m_easy) curl_easy_cleanup(m_easy);
        m_easy = nullptr;
        if (m_headers) curl_slist_free_all(m_headers);
        m_headers = nullptr;
    }

    CURL* m_easy = nullptr;
    curl_slist* m_headers = nullptr;
    char m_errorText[CURL_ERROR_SIZE] = {};
    std::string m_body;
    bool m_tooLarge = false;
    bool m_abortRequested = false;

private:
    bool m_done = false;
    HttpResponse m_response;
};

CurlHttpClient::CurlHttpClient() {
    // The global start-up of libcurl must happen once per process, however many clients are made.
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            base::Logger(base::Channels::RUNTIME)->critical("libcurl could not start");
    });
    m_multi = curl_multi_init();
    if (!m_multi) base::Logger(base::Channels::RUNTIME)->critical("libcurl: no multi handle");
}

CurlHttpClient::~CurlHttpClient() {
    // Callers may hold a transfer longer than the client lives, so each unfinished one is marked
    // done with an error. Handles leave the multi handle before either is cleaned up.
    for (auto& [easy, transfer] : m_active) {
        curl_multi_remove_handle(static_cast<CURLM*>(m_multi), easy);
        if (!transfer->IsDone()) transfer->Fail("Cancelled");
        transfer->Release();
    }
    m_active.clear();
    if (m_multi) curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

std::shared_ptr<HttpTransfer> CurlHttpClient::Get(const std::string& url, const HttpHeaders& headers,
                                                  double timeoutSeconds) {
    auto transfer = std::make_shared<Transfer>();
    if (!IsWebAddress(url)) {
        base::Logger(base::Channels::RUNTIME)
            ->error("HTTP: refused to fetch \"{}\": only http and https addresses", url);
        transfer->Fail("Unsupported address: " + url);
        return transfer;
    }
    for (const auto& [name, value] : headers) {
        if (!IsCleanHeader(name, value)) {
            base::Logger(base::Channels::RUNTIME)
                ->error("HTTP: refused a request header with a line break for {}", url);
            transfer->Fail("Invalid request header");
            return transfer;
        }
        // curl copies the string, so the temporary may go. On a later refusal the Transfer's
        // destructor frees the list built so far.
        transfer->m_headers = curl_slist_append(transfer->m_headers, (name + ": " + value).c_str());
    }
    CURL* easy = curl_easy_init();
    if (!easy || !m_multi) {
        transfer->Fail("No transfer handle");
        if (easy) curl_easy_cleanup(easy);
        return transfer;
    }
    transfer->m_easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // curl keeps this pointer and the one for the body callback, which is why both refer to the
    // heap-allocated Transfer.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->m_errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Dorvani/0.1");
    if (transfer->m_headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->m_headers);
    if (timeoutSeconds > 0) {
        // The cap of one day gives 86,400,000 ms, which fits a 32-bit long. The floor of 1 is
        // needed because curl reads 0 as no time-out: 0.0004 s would otherwise become 0.
        long ms = long(std::min(timeoutSeconds, 24.0 * 3600.0) * 1000.0);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(ms, 1L));
    }
    CURLMcode rc = curl_multi_add_handle(static_cast<CURLM*>(m_multi), easy);
    if (rc != CURLM_OK) {
        transfer->Fail(curl_multi_strerror(rc));
        transfer->Release();
        return transfer;
    }
    m_active.emplace(easy, transfer);
    return transfer;
}

// The handle leaves the multi handle before Release cleans it up, as libcurl requires. A caller's
// share of the transfer keeps the response alive after the erase.
void CurlHttpClient::Remove(void* easy) {
    auto it = m_active.find(easy);
    if (it == m_active.end()) return;
    curl_multi_remove_handle(static_cast<CURLM*>(m_multi), easy);
    it->second->Release();
    m_active.erase(it);
}

void CurlHttpClient::Poll() {
    if (m_active.empty()) return;
    // Aborted transfers, and those whose waiter has gone, need no more network time.
    std::vector<void*> dropped;
    for (auto& [easy, transfer] : m_active) {
        // A use count of 1 means that only m_active still holds the transfer. Handles are
        // collected first because Remove erases from the map this loop walks.
        if (transfer->m_abortRequested || transfer.use_count() == 1) dropped.push_back(easy);
    }
    for (void* easy : dropped) Remove(easy);
    if (m_active.empty()) return;

    int running = 0;
    CURLMcode rc = curl_multi_perform(static_cast<CURLM*>(m_multi), &running);
    if (rc != CURLM_OK) base::Logger(base::Channels::RUNTIME)->error("HTTP: {}", curl_multi_strerror(rc));
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(static_cast<CURLM*>(m_multi), &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        // Removing the handle makes the message invalid, so nothing may be read from it after
        // Remove.
        CURLcode result = message->data.result;  // read before the handle is removed
        auto it = m_active.find(easy);
        if (it == m_active.end()) continue;
        it->second->Finish(result);
        Remove(easy);
    }
}

}  // namespace rt
