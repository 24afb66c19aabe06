#include "render/FontChain.h"

#include <SDL_ttf.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "render/SdlRenderer.h"
#include "runtime/services/FileResources.h"

namespace {

using namespace rt::render;

// The chain the window uses: DejaVu, then the Hangul font that scripts/install-deps installs.
class Fonts : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        const RenderSettings settings;
        std::vector<std::string> paths{settings.fontPath};
        paths.insert(paths.end(), settings.fallbackFontPaths.begin(), settings.fallbackFontPaths.end());
        fonts = std::make_unique<FontChain>(paths);
        if (!fonts->Ok()) GTEST_SKIP() << "no font on this machine";
        ASSERT_NE(fonts->Font(1, 28), nullptr) << "the Hangul font is missing: run scripts/install-deps";
    }
    void TearDown() override {
        fonts.reset();
        TTF_Quit();
    }

    // Pixels with some ink, and the columns that have any.
    static int Ink(SDL_Surface* s, int x0, int x1) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        int lit = 0;
        for (int y = 0; y < argb->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
            for (int x = std::max(0, x0); x < std::min(argb->w, x1); ++x) lit += (row[x] >> 24) > 96;
        }
        SDL_FreeSurface(argb);
        return lit;
    }

    std::unique_ptr<FontChain> fonts;
};

// Every character of both languages' texts has a glyph somewhere in the chain: no text shows boxes.
TEST_F(Fonts, EveryCharacterOfBothLanguagesTextsHasAGlyph) {
    rt::FileResources resources;
    for (const char* path : {"Table/Localize/Localize_EN.json", "Table/Localize/Localize_KR.json"}) {
        const auto text = resources.LoadText(path);
        ASSERT_TRUE(text.has_value()) << path;
        const auto json = nlohmann::json::parse(*text);
        int hangul = 0;
        for (const auto& [key, value] : json.items()) {
            if (!value.is_string()) continue;
            const std::string s = value.get<std::string>();
            for (const FontChain::Run& run : fonts->Runs(s, 28)) {
                hangul += run.font == 1;
                // A run's font has each of its characters, or no font has them.
                TTF_Font* font = fonts->Font(run.font, 28);
                std::u32string chars;
                for (std::size_t at = 0; at < run.text.size();) {
                    const unsigned char b = static_cast<unsigned char>(run.text[at]);
                    const std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
                    char32_t cp = len == 1 ? b : b & (0x7F >> len);
                    for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (run.text[at + k] & 0x3F);
                    if (cp != '\n') {
                        EXPECT_TRUE(TTF_GlyphIsProvided32(font, Uint32(cp)))
                            << path << " " << key << ": U+" << std::hex << std::uint32_t(cp);
                    }
                    at += len;
                }
            }
        }
        if (std::string(path).find("KR") != std::string::npos) {
            EXPECT_GT(hangul, 100);
        }
    }
}

// A nickname may be any Hangul syllable the server accepts.
TEST_F(Fonts, EveryHangulSyllableAndJamoHasAGlyph) {
    for (std::uint32_t cp = 0xAC00; cp <= 0xD7A3; ++cp)
        ASSERT_TRUE(fonts->Provides(cp, 28)) << std::hex << cp;
    for (std::uint32_t cp = 0x3131; cp <= 0x318E; ++cp)
        ASSERT_TRUE(fonts->Provides(cp, 28)) << std::hex << cp;
}

TEST_F(Fonts, LatinStaysInTheMainFontAndHangulGoesToTheFallback) {
    const auto runs = fonts->Runs("Mia 님, 환영합니다! OK 2", 28);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].font, 0);
    EXPECT_EQ(runs[0].text, "Mia ");
    EXPECT_EQ(runs[1].font, 1);
    EXPECT_EQ(runs[1].text, "님, 환영합니다! ");
    EXPECT_EQ(runs[2].font, 0);
    EXPECT_EQ(runs[2].text, "OK 2");
    EXPECT_EQ(fonts->Runs("Dorvani", 28).size(), 1u);
    EXPECT_TRUE(fonts->Runs("", 28).empty());
}

TEST_F(Fonts, AMixedLineIsMeasuredAsDrawnAndHasInkInBothParts) {
    int latinW = 0, latinH = 0, mixedW = 0, mixedH = 0;
    ASSERT_TRUE(fonts->Size("Mia", 28, latinW, latinH));
    ASSERT_TRUE(fonts->Size("Mia 닉네임", 28, mixedW, mixedH));
    EXPECT_GT(mixedW, latinW + 28 * 2);
    SDL_Surface* line = fonts->Render("Mia 닉네임", 28);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->w, mixedW);
    EXPECT_EQ(line->h, mixedH);
    EXPECT_GT(Ink(line, 0, latinW), 20);
    EXPECT_GT(Ink(line, latinW + 10, line->w), 60);
    SDL_FreeSurface(line);
    // A broken byte sequence is drawn, not dropped or crashed on.
    SDL_Surface* broken = fonts->Render(std::string("ab\xE0\x80", 4), 28);
    EXPECT_NE(broken, nullptr);
    SDL_FreeSurface(broken);
}

TEST_F(Fonts, KoreanWrapsAtSpacesWithinTheWidthAndALongWordIsCut) {
    const std::string text = "게임 서버에 연결할 수 없습니다.\n네트워크 연결을 확인한 뒤 다시 시도해 주세요.";
    const int width = 200;
    const auto lines = fonts->WrapLines(text, 28, width);
    EXPECT_GE(lines.size(), 4u);
    std::string joined;
    for (const std::string& line : lines) {
        int w = 0, h = 0;
        ASSERT_TRUE(fonts->Size(line, 28, w, h));
        EXPECT_LE(w, width) << line;
        joined += (joined.empty() ? "" : " ") + line;
    }
    // Only spaces and the line break were taken out.
    std::string expected = text;
    for (char& c : expected)
        if (c == '\n') c = ' ';
    EXPECT_EQ(joined, expected);

    const auto cut = fonts->WrapLines("가나다라마바사아자차카타파하", 28, 100);
    EXPECT_GE(cut.size(), 3u);
    SDL_Surface* block = fonts->RenderWrapped(text, 28, width, rt::TextAlign::Center);
    ASSERT_NE(block, nullptr);
    EXPECT_LE(block->w, width);
    EXPECT_GT(block->h, 28 * 3);
    SDL_FreeSurface(block);
}

}  // namespace
