// The curl client against a real HTTP server on loopback: answers, error statuses, a refused
// connection, time-outs, aborts, and pictures decoded from the body.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <httplib.h>
#include <jpeglib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "runtime/services/CurlHttpClient.h"
#include "runtime/services/PictureCodec.h"
#include "support/LoopbackHttp.h"

namespace rt {
namespace {

// Red grows to the right, green grows downwards and blue stays at 128, so a swapped axis or
// channel would show. With width 17, x = 8 gives 8 * 255 / 16 = 127 and x = 16 gives 255. The max
// keeps a side of one pixel from dividing by zero.
Picture Gradient(int width, int height) {
    Picture picture{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.rgb.push_back(std::uint8_t(x * 255 / std::max(width - 1, 1)));
            picture.rgb.push_back(std::uint8_t(y * 255 / std::max(height - 1, 1)));
            picture.rgb.push_back(128);
        }
    }
    return picture;
}

std::string EncodeJpeg(const Picture& picture) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error handler must be in place before jpeg_create_compress, which can already report an
    // error. The standard handler ends the process on a fatal one.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    // A null buffer of size 0 makes jpeg_mem_dest allocate the memory itself. It then belongs to
    // the caller, hence the free at the end.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(picture.width);
    info.image_height = JDIMENSION(picture.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set before. They also set a
    // quality, so ours has to come after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines moves next_scanline on, so the loop needs no counter of its own.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(picture.rgb.data() + std::size_t(info.next_scanline) * picture.width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The pointer and size are final only after jpeg_finish_compress, and the bytes are copied
    // before the buffer is freed.
    std::string bytes(reinterpret_cast<char*>(out), size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

// A port on loopback that nothing listens on: bound once, then closed.
int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port is left at 0, so the system picks a free one at bind; getsockname then tells which,
    // in network byte order.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

class CurlHttp : public testing::Test {
protected:
    void SetUp() override {
        m_server.Get("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("echo:" + request.get_header_value("X-Dorvani-Test") + ":" +
                                     request.get_header_value("Content-Type"),
                                 "text/plain");
        });
        m_server.Get("/api/lb", [](const httplib::Request&, httplib::Response& response) {
            // The body is a JSON string that itself contains JSON. The raw literal keeps the
            // backslashes, so they are really sent and must come back.
            response.set_content(R"("{\"result\":0,\"url\":\"127.0.0.1\",\"port\":7001,\"serverId\":3}")",
                                 "application/json");
        });
        m_server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("no such thing", "text/plain");
        });
        m_server.Get("/broken", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content("server fault", "text/plain");
        });
        m_server.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/echo");
        });
        m_server.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file:///etc/passwd");
        });
        m_server.Get("/picture.png", [this](const httplib::Request&, httplib::Response& response) {
            // The handler reads m_picture on a server thread, so a test must not change it while
            // requests are running.
            auto png = PictureCodec::EncodePng(m_picture);
            response.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        m_server.Get("/picture.jpg", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(EncodeJpeg(m_picture), "image/jpeg");
        });
        m_server.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(m_mutex);
            // Waits until TearDown sets the flag, for 10 seconds at most. Because the flag is
            // checked first, a request that arrives after the release is answered at once.
            m_release.wait_for(lock, std::chrono::seconds(10), [this] { return m_released; });
            response.set_content("late", "text/plain");
        });
        // All routes are in place before the server starts on its own thread.
        m_port = testsupport::ServeOnLoopback(m_server, m_thread);
        ASSERT_GT(m_port, 0);
    }

    void TearDown() override {
        // The client's kept-alive connections close first, so the server stops without waiting on them.
        m_client.reset();
        {
            // The flag changes under the lock, so a handler that has just checked it but is not
            // yet waiting cannot miss the wake-up.
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        // More than one handler may be waiting: the abort test asks for /slow twice.
        m_release.notify_all();
        m_server.stop();
        // A std::thread destroyed while joinable ends the process, so it is joined here. The check
        // covers a server that never started.
        if (m_thread.joinable()) m_thread.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

    // Polls as a frame loop would, a bounded number of times.
    bool PollUntilDone(const std::shared_ptr<HttpTransfer>& transfer, int maxPolls = 1000) {
        // At most 1000 polls with 5 ms between them, so a stuck transfer fails the test after
        // about five seconds and does not hang it.
        for (int i = 0; i < maxPolls && !transfer->IsDone(); ++i) {
            m_http.Poll();
            if (!transfer->IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return transfer->IsDone();
    }

    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_mutex;
    std::condition_variable m_release;
    bool m_released = false;
    // The sides are odd and unequal, so a swapped width and height or a mistake in row length
    // would be noticed.
    Picture m_picture = Gradient(17, 9);
    // Held by pointer so that TearDown can destroy the client before it stops the server.
    std::unique_ptr<CurlHttpClient> m_client = std::make_unique<CurlHttpClient>();
    // Must be declared after m_client, which it refers to. It is not valid once TearDown has reset
    // that pointer.
    CurlHttpClient& m_http = *m_client;
};

TEST_F(CurlHttp, AnswerArrivesWithStatusBodyAndTheRequestHeaders) {
    auto transfer =
        m_http.Get(Url("/echo"), {{"X-Dorvani-Test", "42"}, {"Content-Type", "application/json"}});
    EXPECT_FALSE(transfer->IsDone());  // nothing happens before the first poll
    ASSERT_TRUE(PollUntilDone(transfer));
    const HttpResponse& response = transfer->Response();
    EXPECT_TRUE(response.Ok()) << response.error;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.text, "echo:42:application/json");
    // The body is offered both as text and as raw bytes, and the two must agree.
    EXPECT_EQ(std::string(response.bytes.begin(), response.bytes.end()), response.text);
    // A finished transfer no longer counts as active, even while the test still holds it.
    EXPECT_EQ(m_http.ActiveCount(), 0u);
}

TEST_F(CurlHttp, ServerLookupAnswerComesBackUntouched) {
    auto transfer = m_http.Get(Url("/api/lb"), {{"Content-Type", "application/json"}});
    ASSERT_TRUE(PollUntilDone(transfer));
    EXPECT_EQ(transfer->Response().text,
              R"("{\"result\":0,\"url\":\"127.0.0.1\",\"port\":7001,\"serverId\":3}")");
}

struct ErrorCase {
    std::string path;
    long status;
    std::string body;
};
// CurlHttp already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CurlHttpErrorStatus : public CurlHttp, public testing::WithParamInterface<ErrorCase> {};

TEST_P(CurlHttpErrorStatus, IsReportedAsAnErrorWithTextAndKeepsTheBody) {
    auto transfer = m_http.Get(Url(GetParam().path));
    ASSERT_TRUE(PollUntilDone(transfer));
    const HttpResponse& response = transfer->Response();
    EXPECT_FALSE(response.Ok());
    EXPECT_EQ(response.status, GetParam().status);
    // A status such as 404 is an error even though the exchange itself worked. Status and body
    // stay readable, so the caller can tell it from a network failure.
    EXPECT_EQ(response.error, "HTTP error " + std::to_string(GetParam().status));
    EXPECT_EQ(response.text, GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(Statuses, CurlHttpErrorStatus,
                         testing::Values(ErrorCase{"/missing", 404, "no such thing"},
                                         ErrorCase{"/broken", 500, "server fault"}));

TEST_F(CurlHttp, RefusedConnectionIsANetworkErrorWithoutStatus) {
    auto transfer = m_http.Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/api/lb");
    ASSERT_TRUE(PollUntilDone(transfer));
    EXPECT_FALSE(transfer->Response().Ok());
    // No answer ever came, so the status stays 0 and only the error text explains what happened.
    EXPECT_EQ(transfer->Response().status, 0);
    EXPECT_FALSE(transfer->Response().error.empty());
}

TEST_F(CurlHttp, RedirectsAreFollowedOnlyToWebAddresses) {
    auto moved = m_http.Get(Url("/moved"), {{"X-Dorvani-Test", "r"}});
    auto toFile = m_http.Get(Url("/to-file"));
    ASSERT_TRUE(PollUntilDone(moved));
    ASSERT_TRUE(PollUntilDone(toFile));
    EXPECT_TRUE(moved->Response().Ok());
    // rfind with position 0 matches only at the start. The r shows that the request's own header
    // was sent again after the redirect.
    EXPECT_EQ(moved->Response().text.rfind("echo:r", 0), 0u);
    EXPECT_FALSE(toFile->Response().Ok());
    // Besides the error, nothing of the local file may turn up in the text.
    EXPECT_EQ(toFile->Response().text.find("root:"), std::string::npos);
}

TEST_F(CurlHttp, RefusesOtherSchemesAndHeadersWithLineBreaks) {
    auto file = m_http.Get("file:///etc/passwd");
    // A refused request is finished as soon as Get returns, without a poll, and never counts as
    // active.
    EXPECT_TRUE(file->IsDone());
    EXPECT_FALSE(file->Response().Ok());
    // Sent as it stands, the line break would end this header and start a second one.
    auto injected = m_http.Get(Url("/echo"), {{"X-Dorvani-Test", "a\r\nX-Evil: 1"}});
    EXPECT_TRUE(injected->IsDone());
    EXPECT_FALSE(injected->Response().Ok());
    EXPECT_EQ(m_http.ActiveCount(), 0u);
}

TEST_F(CurlHttp, TimeOutEndsASlowTransferWithAnError) {
    // The limit is 0.2 seconds, while the handler waits up to 10 and the polling gives up after
    // about 5, so only the time-out can finish this transfer in time.
    auto transfer = m_http.Get(Url("/slow"), {}, 0.2);
    ASSERT_TRUE(PollUntilDone(transfer));
    EXPECT_FALSE(transfer->Response().Ok());
    EXPECT_FALSE(transfer->Response().error.empty());
}

TEST_F(CurlHttp, AbortedAndAbandonedTransfersAreDropped) {
    auto aborted = m_http.Get(Url("/slow"));
    auto abandoned = m_http.Get(Url("/slow"));
    m_http.Poll();
    EXPECT_EQ(m_http.ActiveCount(), 2u);
    aborted->Abort();
    // Abort takes effect at once, without another poll.
    EXPECT_TRUE(aborted->IsDone());
    EXPECT_EQ(aborted->Response().error, "Aborted");
    // Letting go of the last handle is enough to cancel a transfer; the next poll must then drop
    // it from the active ones.
    abandoned.reset();
    m_http.Poll();
    EXPECT_EQ(m_http.ActiveCount(), 0u);
}

TEST_F(CurlHttp, DecodesPngAndJpegBodiesToRgb) {
    auto png = m_http.Get(Url("/picture.png"));
    auto jpg = m_http.Get(Url("/picture.jpg"));
    auto text = m_http.Get(Url("/echo"));
    ASSERT_TRUE(PollUntilDone(png));
    ASSERT_TRUE(PollUntilDone(jpg));
    ASSERT_TRUE(PollUntilDone(text));
    Picture fromPng = png->DecodePicture();
    EXPECT_EQ(fromPng.width, 17);
    EXPECT_EQ(fromPng.height, 9);
    // PNG loses nothing, so the pixels must match exactly. JPEG is only held to a limit below.
    EXPECT_EQ(fromPng.rgb, m_picture.rgb);
    Picture fromJpg = jpg->DecodePicture();
    ASSERT_EQ(fromJpg.width, 17);
    ASSERT_EQ(fromJpg.height, 9);
    // The loop below indexes both pictures, so equal sizes are asserted first.
    ASSERT_EQ(fromJpg.rgb.size(), m_picture.rgb.size());
    // Keeps the largest difference found in a single channel, so one badly wrong pixel cannot hide
    // in an average.
    int worst = 0;
    for (std::size_t i = 0; i < fromJpg.rgb.size(); ++i)
        worst = std::max(worst, std::abs(fromJpg.rgb[i] - m_picture.rgb[i]));
    EXPECT_LT(worst, 40);  // lossy, but the same picture
    // A body that is no picture gives an empty one; the download itself was fine.
    EXPECT_EQ(text->DecodePicture().width, 0);
}

// ---- the decoder on its own: damaged input gives an empty picture

TEST(PictureCodec, DamagedOrTruncatedPicturesDecodeToNothing) {
    Picture picture = Gradient(8, 8);
    auto png = PictureCodec::EncodePng(picture);
    std::string jpg = EncodeJpeg(picture);
    // In order: nothing at all, the start of a PNG signature, half a PNG, the start of a JPEG and
    // its first 20 bytes.
    std::vector<std::vector<std::uint8_t>> inputs = {
        {},
        {0x89, 'P', 'N', 'G'},
        std::vector<std::uint8_t>(png.begin(), png.begin() + long(png.size() / 2)),
        {0xFF, 0xD8, 0xFF},
        std::vector<std::uint8_t>(jpg.begin(), jpg.begin() + 20),
    };
    for (const auto& input : inputs) EXPECT_EQ(PictureCodec::Decode(input).width, 0) << input.size();
    // A picture of 2 by 2 needs 12 bytes but has 3, so the encoder must refuse it and not read
    // past the end.
    EXPECT_TRUE(PictureCodec::EncodePng(Picture{2, 2, {1, 2, 3}}).empty());
}

TEST(PictureCodec, MutatedPicturesNeverCrash) {
    Picture picture = Gradient(24, 16);
    auto png = PictureCodec::EncodePng(picture);
    std::string jpgText = EncodeJpeg(picture);
    std::vector<std::uint8_t> jpg(jpgText.begin(), jpgText.end());
    // The seed is fixed, so each run damages the pictures in the same way and a failure can be
    // repeated.
    std::uint64_t state = 12345;
    auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The low bits of such a generator repeat after short periods, so only the top 31 bits are
        // used.
        return std::size_t(state >> 33);
    };
    for (const auto* original : {&png, &jpg}) {
        for (int round = 0; round < 300; ++round) {
            std::vector<std::uint8_t> bytes = *original;
            int flips = 1 + int(next() % 8);
            // Offsets start at 4, so the data still begins like a picture and the damage lands
            // further in. The XOR value is 1 to 255, never 0, so each flip changes its byte.
            for (int i = 0; i < flips; ++i)
                bytes[4 + next() % (bytes.size() - 4)] ^= std::uint8_t(1 + next() % 255);
            // Every third round also cuts the data, to a length between 4 and one byte less than
            // the original.
            if (round % 3 == 0) bytes.resize(4 + next() % (bytes.size() - 4));
            Picture decoded = PictureCodec::Decode(bytes);
            // Damaged data may still decode. Then the buffer must hold exactly three bytes for
            // each pixel of the stated size.
            if (decoded.width > 0) {
                EXPECT_EQ(decoded.rgb.size(), std::size_t(decoded.width) * std::size_t(decoded.height) * 3);
            }
        }
    }
}

}  // namespace
}  // namespace rt
