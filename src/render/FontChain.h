#pragma once
// Text in a main font with fallbacks: each character is drawn by the first font of the chain that
// has a glyph for it, so Hangul (or any script the main font lacks) shows in a font that has it
// instead of as boxes. Runs of characters that one font can draw are rendered together and put
// on one baseline; wrapped text is broken at spaces (or, for a word wider than the line, between
// characters) and measured with the same runs.
//
//     FontChain fonts({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
//                      "/usr/share/fonts/truetype/nanum/NanumGothic.ttf"});
//     SDL_Surface* line = fonts.Render("닉네임: Mia", 28);  // white on transparent, caller frees
//
// Fonts that cannot be opened are left out (logged once); without the main font nothing is drawn.
#include <SDL.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runtime/IRenderer.h"

typedef struct _TTF_Font TTF_Font;

namespace rt::render {

class FontChain {
public:
    // The main font first. TTF_Init must have been called and stay in force while this lives.
    explicit FontChain(std::vector<std::string> paths);
    ~FontChain();
    FontChain(const FontChain&) = delete;
    FontChain& operator=(const FontChain&) = delete;

    // The main font opens at a usual size.
    bool Ok();

    struct Run {
        int font = 0;  // index into the chain
        std::string text;
    };
    // The text cut into runs by the font that draws each character; a character no font has
    // stays with the run it falls in (or the main font), which draws its box.
    std::vector<Run> Runs(const std::string& text, int pixelSize);
    // Whether some font of the chain has a glyph for this character.
    bool Provides(char32_t codePoint, int pixelSize);

    // The size of one line in pixels; false when nothing can be measured.
    bool Size(const std::string& text, int pixelSize, int& width, int& height);
    // One line, white with alpha (ARGB), or null. Line breaks are not honoured.
    SDL_Surface* Render(const std::string& text, int pixelSize);
    // Lines at most `wrapWidth` wide (a single word wider than that is cut between characters),
    // each aligned in the surface, one line skip apart; "\n" starts a new line.
    SDL_Surface* RenderWrapped(const std::string& text, int pixelSize, int wrapWidth, TextAlign align);
    // The lines RenderWrapped draws.
    std::vector<std::string> WrapLines(const std::string& text, int pixelSize, int wrapWidth);

    // The font of the chain at a size, or null.
    TTF_Font* Font(int index, int pixelSize);
    std::size_t Count() const { return m_paths.size(); }

private:
    std::vector<std::string> m_paths;
    std::vector<bool> m_failed;
    std::map<std::pair<int, int>, TTF_Font*> m_open;  // (index, size)
};

}  // namespace rt::render
