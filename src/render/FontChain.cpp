#include "render/FontChain.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>

#include "base/Log.h"

namespace rt::render {

namespace {

// The character at `at` and its length in bytes; a broken sequence is one replacement character.
std::pair<char32_t, std::size_t> Decode(const std::string& s, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(at);
    if (b0 < 0x80) return {b0, 1};
    std::size_t len = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
    if (len == 0 || b0 > 0xF4 || at + len > s.size()) return {0xFFFD, 1};
    char32_t cp = b0 & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        const unsigned char b = byte(at + k);
        if ((b & 0xC0) != 0x80) return {0xFFFD, 1};
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, len};
}

SDL_Surface* Blank(int w, int h) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 0));
    return s;
}

// Copies one glyph run into `into` at (x, y), alpha included (the runs never overlap).
void Place(SDL_Surface* part, SDL_Surface* into, int x, int y) {
    SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
    SDL_Rect dst{x, y, part->w, part->h};
    SDL_BlitSurface(part, nullptr, into, &dst);
}

constexpr SDL_Color White{255, 255, 255, 255};

}  // namespace

FontChain::FontChain(std::vector<std::string> paths)
    : m_paths(std::move(paths)), m_failed(m_paths.size(), false) {}

FontChain::~FontChain() {
    for (auto& [key, font] : m_open) TTF_CloseFont(font);
}

TTF_Font* FontChain::Font(int index, int pixelSize) {
    if (index < 0 || std::size_t(index) >= m_paths.size() || m_failed[std::size_t(index)]) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 400);
    const auto key = std::pair{index, pixelSize};
    if (auto it = m_open.find(key); it != m_open.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(m_paths[std::size_t(index)].c_str(), pixelSize);
    if (!font) {
        auto log = base::Logger(base::Channels::RENDER);
        if (index == 0)
            log->error("Font {} could not be opened: {}", m_paths[0], TTF_GetError());
        else
            log->warn("Fallback font {} could not be opened: {}", m_paths[std::size_t(index)],
                      TTF_GetError());
        m_failed[std::size_t(index)] = true;
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    m_open[key] = font;
    return font;
}

bool FontChain::Ok() {
    return Font(0, 28) != nullptr;
}

bool FontChain::Provides(char32_t codePoint, int pixelSize) {
    for (int i = 0; std::size_t(i) < m_paths.size(); ++i) {
        TTF_Font* font = Font(i, pixelSize);
        if (font && TTF_GlyphIsProvided32(font, Uint32(codePoint))) return true;
    }
    return false;
}

std::vector<FontChain::Run> FontChain::Runs(const std::string& text, int pixelSize) {
    std::vector<Run> runs;
    const int count = int(m_paths.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto [cp, len] = Decode(text, at);
        const auto has = [&](int i) {
            TTF_Font* font = Font(i, pixelSize);
            return font && TTF_GlyphIsProvided32(font, Uint32(cp));
        };
        // Spaces and ASCII punctuation stay in the run they fall in; letters and digits go to the
        // first font that has them, so Latin text beside Hangul keeps the main font's look.
        const bool neutral = cp < 0x80 && !std::isalnum(int(cp));
        int chosen = -1;
        if (neutral && !runs.empty() && has(runs.back().font)) chosen = runs.back().font;
        for (int i = 0; chosen < 0 && i < count; ++i)
            if (has(i)) chosen = i;
        if (chosen < 0) chosen = runs.empty() ? 0 : runs.back().font;
        if (runs.empty() || runs.back().font != chosen) runs.push_back({chosen, {}});
        runs.back().text.append(text, at, len);
        at += len;
    }
    return runs;
}

bool FontChain::Size(const std::string& text, int pixelSize, int& width, int& height) {
    width = height = 0;
    TTF_Font* main = Font(0, pixelSize);
    if (!main) return false;
    const std::vector<Run> runs = Runs(text, pixelSize);
    if (runs.size() <= 1) {
        TTF_Font* font = runs.empty() ? main : Font(runs[0].font, pixelSize);
        return TTF_SizeUTF8(font ? font : main, text.c_str(), &width, &height) == 0;
    }
    int ascent = 0, descent = 0;
    for (const Run& run : runs) {
        TTF_Font* font = Font(run.font, pixelSize);
        int w = 0, h = 0;
        if (!font || TTF_SizeUTF8(font, run.text.c_str(), &w, &h) != 0) return false;
        width += w;
        ascent = std::max(ascent, TTF_FontAscent(font));
        descent = std::max(descent, -TTF_FontDescent(font));
    }
    height = ascent + descent;
    return true;
}

SDL_Surface* FontChain::Render(const std::string& text, int pixelSize) {
    TTF_Font* main = Font(0, pixelSize);
    if (!main || text.empty()) return nullptr;
    const std::vector<Run> runs = Runs(text, pixelSize);
    if (runs.size() == 1) {
        TTF_Font* font = Font(runs[0].font, pixelSize);
        return TTF_RenderUTF8_Blended(font ? font : main, text.c_str(), White);
    }
    // Each run on the common baseline.
    int ascent = 0, descent = 0, width = 0;
    std::vector<SDL_Surface*> parts;
    std::vector<int> ascents;
    for (const Run& run : runs) {
        TTF_Font* font = Font(run.font, pixelSize);
        SDL_Surface* part = font ? TTF_RenderUTF8_Blended(font, run.text.c_str(), White) : nullptr;
        parts.push_back(part);
        ascents.push_back(font ? TTF_FontAscent(font) : 0);
        if (!font) continue;
        ascent = std::max(ascent, TTF_FontAscent(font));
        descent = std::max(descent, -TTF_FontDescent(font));
        if (part) width += part->w;
    }
    SDL_Surface* line = width > 0 ? Blank(width, ascent + descent) : nullptr;
    int x = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i]) continue;
        if (line) Place(parts[i], line, x, ascent - ascents[i]);
        x += parts[i]->w;
        SDL_FreeSurface(parts[i]);
    }
    return line;
}

std::vector<std::string> FontChain::WrapLines(const std::string& text, int pixelSize, int wrapWidth) {
    std::vector<std::string> lines;
    const auto fits = [&](const std::string& s) {
        int w = 0, h = 0;
        return Size(s, pixelSize, w, h) && w <= wrapWidth;
    };
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string paragraph = text.substr(start, end - start);
        std::string line;
        std::size_t at = 0;
        while (at <= paragraph.size()) {
            std::size_t space = paragraph.find(' ', at);
            if (space == std::string::npos) space = paragraph.size();
            const std::string word = paragraph.substr(at, space - at);
            at = space + 1;
            if (word.empty()) continue;
            const std::string joined = line.empty() ? word : line + " " + word;
            if (fits(joined)) {
                line = joined;
                continue;
            }
            if (!line.empty()) lines.push_back(line);
            line.clear();
            // A word wider than the line is cut between characters.
            for (std::size_t k = 0; k < word.size();) {
                const std::size_t len = Decode(word, k).second;
                const std::string more = line + word.substr(k, len);
                if (!line.empty() && !fits(more)) {
                    lines.push_back(line);
                    line = word.substr(k, len);
                } else {
                    line = more;
                }
                k += len;
            }
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

SDL_Surface* FontChain::RenderWrapped(const std::string& text, int pixelSize, int wrapWidth,
                                      TextAlign align) {
    TTF_Font* main = Font(0, pixelSize);
    if (!main || text.empty()) return nullptr;
    const std::vector<Run> runs = Runs(text, pixelSize);
    if (runs.size() == 1 && runs[0].font == 0) {
        // One font draws it all: its own wrapping.
        TTF_SetFontWrappedAlign(main, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_CENTER);
        return TTF_RenderUTF8_Blended_Wrapped(main, text.c_str(), White, Uint32(std::max(1, wrapWidth)));
    }
    int skip = TTF_FontLineSkip(main);
    for (const Run& run : runs)
        if (TTF_Font* font = Font(run.font, pixelSize)) skip = std::max(skip, TTF_FontLineSkip(font));
    const std::vector<std::string> lines = WrapLines(text, pixelSize, std::max(1, wrapWidth));
    std::vector<SDL_Surface*> parts;
    int width = 1, lastHeight = skip;
    for (const std::string& line : lines) {
        SDL_Surface* part = line.empty() ? nullptr : Render(line, pixelSize);
        parts.push_back(part);
        if (part) width = std::max(width, part->w);
        lastHeight = part ? part->h : skip;
    }
    SDL_Surface* all = Blank(width, skip * int(lines.size() - 1) + lastHeight);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i]) continue;
        int x = (width - parts[i]->w) / 2;
        if (align == TextAlign::Left) x = 0;
        if (align == TextAlign::Right) x = width - parts[i]->w;
        if (all) Place(parts[i], all, x, skip * int(i));
        SDL_FreeSurface(parts[i]);
    }
    return all;
}

}  // namespace rt::render
