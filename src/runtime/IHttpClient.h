#pragma once
// HTTP GET transfers that run in the background and are polled once per frame on the main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rt {

struct HttpResponse {
    long status = 0;                  // HTTP status; 0 when no answer came
    std::string error;                // network or HTTP error text; empty on success
    std::string text;                 // the body as text
    std::vector<std::uint8_t> bytes;  // the body as bytes
    bool Ok() const { return error.empty() && status >= 200 && status < 300; }
};

// A decoded picture: RGB, 3 bytes a pixel, rows top to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// One transfer; owned by the client until done and by whoever waits on it.
class HttpTransfer {
public:
    virtual ~HttpTransfer() = default;
    virtual bool IsDone() const = 0;
    virtual const HttpResponse& Response() const = 0;
    // The body decoded as a picture (PNG, JPEG, ...); empty when it is not one.
    virtual Picture DecodePicture() const = 0;
    virtual void Abort() = 0;
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    virtual std::shared_ptr<HttpTransfer> Get(const std::string& url, const HttpHeaders& headers = {},
                                              double timeoutSeconds = 30.0) = 0;
    // Advances every transfer without blocking; the runtime calls it once per frame.
    virtual void Poll() = 0;
    // Some transfer has not finished (the window keeps polling while one runs).
    virtual bool InFlight() const { return false; }
};

}  // namespace rt
