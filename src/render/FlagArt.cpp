#include "render/FlagArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rt::render {

namespace {

// Each flag in a few words: a field ("F:c"), equal or weighted bands ("H:cc..@w,w.." horizontal,
// "V:..." vertical), a Nordic cross ("X:field,cross[,inner]"), a centred plus ("P:field,plus"),
// quarters ("G:tl,tr,bl,br") or the Union flag ("UK"); then marks after ';' (see Mark below).
// Colour letters are in ColourOf. The simple designs of the real flags: main colours and layout.
const std::unordered_map<std::string_view, std::string_view>& Designs() {
    static const std::unordered_map<std::string_view, std::string_view> designs{
        {"AD", "V:BYR"},
        {"AE", "H:GWK;A:R"},
        {"AF", "V:KRG"},
        {"AG", "H:KBW;Y:R;o:Y"},
        {"AI", "F:N;U;E:W"},
        {"AL", "F:R;E:K"},
        {"AM", "H:RBO"},
        {"AO", "H:RK;E:Y"},
        {"AQ", "F:L;E:W"},
        {"AR", "H:LWL;o:Y"},
        {"AS", "F:N;T:W;E:R"},
        {"AT", "H:RWR"},
        {"AU", "F:N;U;S:W"},
        {"AW", "F:L;b:Y;s:R"},
        {"AX", "X:LYR"},
        {"AZ", "H:LRG;C:W"},
        {"BA", "F:B;T:Y"},
        {"BB", "V:NYN;E:K"},
        {"BD", "F:g;d:R"},
        {"BE", "V:KYR"},
        {"BF", "H:RG;S:Y"},
        {"BG", "H:WGR"},
        {"BH", "V:WR@1,3"},
        {"BI", "F:R;Z:W;o:W"},
        {"BJ", "H:YR;A:G"},
        {"BL", "V:BWR"},
        {"BM", "F:R;U;E:W"},
        {"BN", "F:Y;K:W;E:R"},
        {"BO", "H:RYG"},
        {"BQ", "H:RWB"},
        {"BR", "F:G;M:Y;o:B"},
        {"BS", "H:LYL;T:K"},
        {"BT", "F:Y;J:O;E:W"},
        {"BV", "X:RWN"},
        {"BW", "H:LWKWL@9,1,4,1,9"},
        {"BY", "H:RG@2,1;A:W"},
        {"BZ", "H:RBR@1,8,1;o:W"},
        {"CA", "V:RWR@1,2,1;L:R"},
        {"CC", "F:G;S:Y"},
        {"CD", "F:L;K:R;s:Y"},
        {"CF", "H:BWGY;I:R"},
        {"CG", "F:G;J:R;K:Y"},
        {"CH", "P:RW"},
        {"CI", "V:OWG"},
        {"CK", "F:N;U;o:W"},
        {"CL", "H:WR;Q:B;s:W"},
        {"CM", "V:GRY;S:Y"},
        {"CN", "F:R;s:Y"},
        {"CO", "H:YBR@2,1,1"},
        {"CR", "H:BWRWB@1,1,2,1,1"},
        {"CU", "H:BWBWB;T:R;h:W"},
        {"CV", "H:BWRWB@6,1,1,1,3;o:Y"},
        {"CW", "F:B;b:Y;s:W"},
        {"CX", "F:B;J:G;o:Y"},
        {"CY", "F:W;E:O"},
        {"CZ", "H:WR;T:B"},
        {"DE", "H:KRY"},
        {"DJ", "H:LG;T:W;h:R"},
        {"DK", "X:RW"},
        {"DM", "F:G;+:Y;o:R"},
        {"DO", "G:BRRB;+:W"},
        {"DZ", "V:gW;C:R"},
        {"EC", "H:YBR@2,1,1;E:O"},
        {"EE", "H:BKW"},
        {"EG", "H:RWK;o:Y"},
        {"EH", "H:KWG;T:R;C:R"},
        {"ER", "H:GB;T:R;E:Y"},
        {"ES", "H:RYR@1,2,1;E:R"},
        {"ET", "H:GYR;o:B"},
        {"FI", "X:WB"},
        {"FJ", "F:L;U;E:W"},
        {"FK", "F:N;U;E:W"},
        {"FM", "F:L;S:W"},
        {"FO", "X:WBR"},
        {"FR", "V:BWR"},
        {"GA", "H:GYB"},
        {"GB", "UK"},
        {"GD", "G:YGGY;o:R"},
        {"GE", "F:W;+:R"},
        {"GF", "V:BWR"},
        {"GG", "F:W;+:R"},
        {"GH", "H:RYG;S:K"},
        {"GI", "H:WR@2,1;E:R"},
        {"GL", "H:WR;D:R"},
        {"GM", "H:RWBWG@6,1,4,1,6"},
        {"GN", "V:RYG"},
        {"GP", "V:BWR"},
        {"GQ", "H:GWR;T:B"},
        {"GR", "H:BWBWBWBWB;Q:B;q:W"},
        {"GS", "F:N;U;E:W"},
        {"GT", "V:LWL;o:G"},
        {"GU", "F:N;E:R"},
        {"GW", "H:YG;A:R;h:K"},
        {"GY", "F:G;T:Y"},
        {"HK", "F:R;E:W"},
        {"HM", "F:N;U;S:W"},
        {"HN", "H:BWB;o:B"},
        {"HR", "H:RWB;E:R"},
        {"HT", "H:BR;E:W"},
        {"HU", "H:RWG"},
        {"ID", "H:RW"},
        {"IE", "V:GWO"},
        {"IL", "H:WBWBW@2,1,5,1,2;6:B"},
        {"IM", "F:R;E:W"},
        {"IN", "H:OWG;o:N"},
        {"IO", "H:WNWNWN;U"},
        {"IQ", "H:RWK;E:G"},
        {"IR", "H:GWR;E:R"},
        {"IS", "X:BWR"},
        {"IT", "V:GWR"},
        {"JE", "F:W;Z:R"},
        {"JM", "F:G;Y:K;Z:Y"},
        {"JO", "H:KWG;T:R;h:W"},
        {"JP", "F:W;D:R"},
        {"KE", "H:KWRWG@4,1,4,1,4;E:R"},
        {"KG", "F:R;o:Y"},
        {"KH", "H:BRB@1,2,1;E:W"},
        {"KI", "H:RB;o:Y"},
        {"KM", "H:YWRB;T:G;C:W"},
        {"KN", "F:G;J:R;K:K"},
        {"KP", "H:BWRWB@3,1,12,1,3;d:W"},
        {"KR", "F:W;D:R;e:B;4:K"},
        {"KW", "H:GWR;T:K"},
        {"KY", "F:N;U;E:W"},
        {"KZ", "F:L;o:Y"},
        {"LA", "H:RNR@1,2,1;D:W"},
        {"LB", "H:RWR@1,2,1;E:G"},
        {"LC", "F:L;^:Y"},
        {"LI", "H:BR;s:Y"},
        {"LK", "V:GOM@1,1,5;E:Y"},
        {"LR", "H:RWRWRWRWRWR;Q:N;s:W"},
        {"LS", "H:BWG;E:K"},
        {"LT", "H:YGR"},
        {"LU", "H:RWL"},
        {"LV", "H:MWM@2,1,2"},
        {"LY", "H:RKG@1,2,1;C:W"},
        {"MA", "F:R;S:G"},
        {"MC", "H:RW"},
        {"MD", "V:BYR;E:O"},
        {"ME", "F:R;E:Y"},
        {"MF", "V:BWR"},
        {"MG", "H:RG;A:W"},
        {"MH", "F:B;K:O;s:W"},
        {"MK", "F:R;o:Y"},
        {"ML", "V:GYR"},
        {"MM", "H:YGR;S:W"},
        {"MN", "V:RBR;E:Y"},
        {"MO", "F:G;E:W"},
        {"MP", "F:B;S:W"},
        {"MQ", "V:BWR"},
        {"MR", "H:RGR@1,4,1;C:Y"},
        {"MS", "F:N;U;E:B"},
        {"MT", "V:WR"},
        {"MU", "H:RBYG"},
        {"MV", "F:R;r:G;C:W"},
        {"MW", "H:KRG;o:R"},
        {"MX", "V:GWR;E:O"},
        {"MY", "H:RWRWRWRWRWRWRW;Q:N;s:Y"},
        {"MZ", "H:GKY;T:R"},
        {"NA", "F:B;J:G;K:R;s:Y"},
        {"NC", "V:BWR"},
        {"NE", "H:OWG;o:O"},
        {"NF", "V:GWG;E:G"},
        {"NG", "V:GWG"},
        {"NI", "H:BWB;o:L"},
        {"NL", "H:RWB"},
        {"NO", "X:RWN"},
        {"NP", "F:N;r:R;o:W"},
        {"NR", "F:N;b:Y;s:W"},
        {"NU", "F:Y;U"},
        {"NZ", "F:N;U;S:R"},
        {"OM", "H:WRG;A:R"},
        {"PA", "G:WRBW"},
        {"PE", "V:RWR"},
        {"PF", "H:RWR@1,2,1;o:R"},
        {"PG", "F:R;J:K;s:Y"},
        {"PH", "H:BR;T:W;h:Y"},
        {"PK", "V:Wg@1,3;C:W"},
        {"PL", "H:WR"},
        {"PM", "F:B;E:Y"},
        {"PN", "F:N;U;E:G"},
        {"PR", "H:RWRWR;T:B;h:W"},
        {"PS", "H:KWG;T:R"},
        {"PT", "V:GR@2,3;o:Y"},
        {"PW", "F:L;d:Y"},
        {"PY", "H:RWB;o:Y"},
        {"QA", "V:WM@1,3"},
        {"RE", "V:BWR"},
        {"RO", "V:BYR"},
        {"RS", "H:RBW;E:R"},
        {"RU", "H:WBR"},
        {"RW", "H:LYG@2,1,1;s:Y"},
        {"SA", "F:g;E:W"},
        {"SB", "F:B;J:G;K:Y;s:W"},
        {"SC", "H:BYRWG"},
        {"SD", "H:RWK;T:g"},
        {"SE", "X:BY"},
        {"SG", "H:RW;C:W"},
        {"SH", "F:N;U;E:W"},
        {"SI", "H:WBR;E:B"},
        {"SJ", "X:RWN"},
        {"SK", "H:WBR;E:R"},
        {"SL", "H:GWB"},
        {"SM", "H:WL;E:Y"},
        {"SN", "V:GYR;S:G"},
        {"SO", "F:L;S:W"},
        {"SR", "H:GWRWG@2,1,4,1,2;S:Y"},
        {"SS", "H:KWRWG@6,1,6,1,6;T:B;h:Y"},
        {"ST", "H:GYG@1,2,1;T:R"},
        {"SV", "H:BWB;o:Y"},
        {"SX", "H:RB;T:W;E:Y"},
        {"SY", "H:GWK;S:R"},
        {"SZ", "H:BYRYB@3,1,8,1,3;E:W"},
        {"TC", "F:N;U;E:Y"},
        {"TD", "V:BYR"},
        {"TF", "F:N;s:W"},
        {"TG", "H:GYGYG;Q:R;s:W"},
        {"TH", "H:RWNWR@1,1,2,1,1"},
        {"TJ", "H:RWG@2,3,2;o:Y"},
        {"TK", "F:N;E:Y"},
        {"TL", "F:R;T:K;h:W"},
        {"TM", "F:g;A:M;C:W"},
        {"TN", "F:R;D:W;C:R"},
        {"TO", "F:R;Q:W;q:R"},
        {"TR", "F:R;C:W"},
        {"TT", "F:R;K:K"},
        {"TV", "F:L;U;s:Y"},
        {"TW", "F:R;Q:N;o:W"},
        {"TZ", "F:G;J:L;K:K"},
        {"UA", "H:BY"},
        {"UG", "H:KYRKYR;o:W"},
        {"UM", "H:RWRWRWRWRWRWR;Q:N;s:W"},
        {"US", "H:RWRWRWRWRWRWR;Q:N;s:W"},
        {"UY", "H:WBWBWBWBW;Q:W;o:Y"},
        {"UZ", "H:LWG;C:W"},
        {"VA", "V:YW;E:Y"},
        {"VC", "V:BYG@1,2,1;M:G"},
        {"VE", "H:YBR;o:W"},
        {"VG", "F:N;U;E:G"},
        {"VI", "F:W;E:Y"},
        {"VN", "F:R;S:Y"},
        {"VU", "H:RG;T:K"},
        {"WF", "F:R;E:W"},
        {"WS", "F:R;Q:N;s:W"},
        {"YE", "H:RWK"},
        {"YT", "F:W;E:R"},
        {"ZA", "H:RGB@5,2,5;T:K"},
        {"ZM", "V:GRKO@9,1,1,1;E:O"},
        {"ZW", "H:GYRKRYG;T:W;h:R"},
    };
    return designs;
}

Color ColourOf(char letter) {
    switch (letter) {
        case 'R':
            return Hex(0xD52B1E);
        case 'W':
            return Hex(0xFFFFFF);
        case 'B':
            return Hex(0x0055A4);
        case 'N':
            return Hex(0x012169);
        case 'L':
            return Hex(0x75AADB);
        case 'G':
            return Hex(0x009739);
        case 'g':
            return Hex(0x006233);
        case 'Y':
            return Hex(0xFCD116);
        case 'K':
            return Hex(0x111111);
        case 'O':
            return Hex(0xFF883E);
        case 'M':
            return Hex(0x8A1538);
        default:
            return Hex(0x888888);
    }
}

Distance Intersect(Distance a, Distance b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

// The maple leaf, in units of its half height, pointing up.
std::vector<Vec2> Leaf(float cx, float cy, float r) {
    static const float right[][2] = {{0, -1},         {0.2f, -0.6f},  {0.45f, -0.72f}, {0.35f, -0.15f},
                                     {0.85f, -0.45f}, {0.75f, -0.1f}, {0.95f, 0.05f},  {0.5f, 0.35f},
                                     {0.55f, 0.55f},  {0.07f, 0.45f}, {0.07f, 0.95f}};
    std::vector<Vec2> points;
    for (const auto& p : right) points.push_back({cx + p[0] * r, cy + p[1] * r});
    for (int k = int(std::size(right)) - 1; k >= 1; --k)
        points.push_back({cx - right[k][0] * r, cy + right[k][1] * r});
    return points;
}

class Painter {
public:
    Painter(Canvas& c, Distance clip)
        : m_c(c), m_clip(std::move(clip)), m_w(float(c.Width())), m_h(float(c.Height())) {}

    void Fill(const Distance& shape, Color col) { m_c.Fill(Intersect(m_clip, shape), {0, 0, m_w, m_h}, col); }
    void Rect(float x0, float y0, float x1, float y1, Color col) {
        Fill(Canvas::RoundRect(x0, y0, x1 - x0, y1 - y0, 0), col);
    }

    // Bands across (horizontal) or along (vertical) the flag, weighted.
    void Bands(bool horizontal, std::string_view colours, const std::vector<float>& weights) {
        float total = 0;
        for (std::size_t k = 0; k < colours.size(); ++k) total += k < weights.size() ? weights[k] : 1.f;
        float at = 0;
        for (std::size_t k = 0; k < colours.size(); ++k) {
            const float next = at + (k < weights.size() ? weights[k] : 1.f) / total;
            // A hair of overlap so no seam shows between bands.
            if (horizontal)
                Rect(0, at * m_h - 0.5f, m_w, next * m_h + 0.5f, ColourOf(colours[k]));
            else
                Rect(at * m_w - 0.5f, 0, next * m_w + 0.5f, m_h, ColourOf(colours[k]));
            at = next;
        }
    }

    void Base(std::string_view base) {
        if (base == "UK") return Union(0, 0, m_w, m_h);
        if (base.size() < 3) return Rect(0, 0, m_w, m_h, ColourOf('W'));
        const char kind = base[0];
        std::string_view colours = base.substr(2);
        std::vector<float> weights;
        if (const auto at = colours.find('@'); at != std::string_view::npos) {
            std::string_view list = colours.substr(at + 1);
            colours = colours.substr(0, at);
            while (!list.empty()) {
                const auto comma = list.find(',');
                weights.push_back(std::stof(std::string(list.substr(0, comma))));
                list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
            }
        }
        switch (kind) {
            case 'H':
                return Bands(true, colours, weights);
            case 'V':
                return Bands(false, colours, weights);
            case 'F':
                return Rect(0, 0, m_w, m_h, ColourOf(colours[0]));
            case 'G': {
                const auto pick = [&](std::size_t k) {
                    return ColourOf(colours[std::min(k, colours.size() - 1)]);
                };
                Rect(0, 0, m_w / 2 + 0.5f, m_h / 2 + 0.5f, pick(0));
                Rect(m_w / 2, 0, m_w, m_h / 2 + 0.5f, pick(1));
                Rect(0, m_h / 2, m_w / 2 + 0.5f, m_h, pick(2));
                Rect(m_w / 2, m_h / 2, m_w, m_h, pick(3));
                return;
            }
            case 'X': {  // the cross's upright a third of the way along
                Rect(0, 0, m_w, m_h, ColourOf(colours[0]));
                const float x = m_w * 0.36f;
                const float t = m_h * (colours.size() > 2 ? 0.26f : 0.2f);
                Rect(x - t / 2, 0, x + t / 2, m_h, ColourOf(colours[1]));
                Rect(0, m_h / 2 - t / 2, m_w, m_h / 2 + t / 2, ColourOf(colours[1]));
                if (colours.size() > 2) {
                    const float i = t * 0.5f;
                    Rect(x - i / 2, 0, x + i / 2, m_h, ColourOf(colours[2]));
                    Rect(0, m_h / 2 - i / 2, m_w, m_h / 2 + i / 2, ColourOf(colours[2]));
                }
                return;
            }
            case 'P': {
                Rect(0, 0, m_w, m_h, ColourOf(colours[0]));
                const float arm = m_h * 0.3f, t = m_h * 0.2f;
                Rect(m_w / 2 - t / 2, m_h / 2 - arm, m_w / 2 + t / 2, m_h / 2 + arm, ColourOf(colours[1]));
                Rect(m_w / 2 - arm, m_h / 2 - t / 2, m_w / 2 + arm, m_h / 2 + t / 2, ColourOf(colours[1]));
                return;
            }
            default:
                return Rect(0, 0, m_w, m_h, ColourOf('W'));
        }
    }

    // The Union flag inside (x0, y0)-(x1, y1).
    void Union(float x0, float y0, float x1, float y1) {
        const float w = x1 - x0, h = y1 - y0;
        const Distance box = Canvas::RoundRect(x0, y0, w, h, 0);
        const auto in = [&](const Distance& d, Color col) { Fill(Intersect(box, d), col); };
        in(box, ColourOf('N'));
        in(Canvas::Segment({x0, y0}, {x1, y1}, h * 0.2f), ColourOf('W'));
        in(Canvas::Segment({x0, y1}, {x1, y0}, h * 0.2f), ColourOf('W'));
        in(Canvas::Segment({x0, y0}, {x1, y1}, h * 0.07f), ColourOf('R'));
        in(Canvas::Segment({x0, y1}, {x1, y0}, h * 0.07f), ColourOf('R'));
        Rect(x0 + w / 2 - h * 0.17f, y0, x0 + w / 2 + h * 0.17f, y1, ColourOf('W'));
        Rect(x0, y0 + h / 2 - h * 0.17f, x1, y0 + h / 2 + h * 0.17f, ColourOf('W'));
        Rect(x0 + w / 2 - h * 0.1f, y0, x0 + w / 2 + h * 0.1f, y1, ColourOf('R'));
        Rect(x0, y0 + h / 2 - h * 0.1f, x1, y0 + h / 2 + h * 0.1f, ColourOf('R'));
    }

    void Crescent(float cx, float cy, float r, Color col) {
        Fill(Canvas::Subtract(Canvas::Circle(cx, cy, r), Canvas::Circle(cx + r * 0.3f, cy, r * 0.8f)), col);
        Fill(Canvas::Star(cx + r * 0.95f, cy, r * 0.4f, r * 0.16f, 5), col);
    }

    void Mark(char kind, Color col) {
        const float w = m_w, h = m_h;
        switch (kind) {
            case 'T':
                return Fill(Canvas::Polygon({{0, 0}, {w * 0.42f, h / 2}, {0, h}}), col);
            case 'A':
                return Rect(0, 0, w * 0.28f, h, col);
            case 'I':
                return Rect(w * 0.42f, 0, w * 0.58f, h, col);
            case 'D':
                return Fill(Canvas::Circle(w / 2, h / 2, h * 0.3f), col);
            case 'd':
                return Fill(Canvas::Circle(w * 0.45f, h / 2, h * 0.3f), col);
            case 'e':
                return Fill(Intersect(Canvas::Circle(w / 2, h / 2, h * 0.3f),
                                      Canvas::RoundRect(0, h / 2, w, h / 2, 0)),
                            col);
            case 'o':
                return Fill(Canvas::Circle(w / 2, h / 2, h * 0.17f), col);
            case 'S':
                return Fill(Canvas::Star(w / 2, h / 2, h * 0.3f, h * 0.12f, 5), col);
            case '6':
                return Fill(Canvas::Star(w / 2, h / 2, h * 0.24f, h * 0.14f, 6), col);
            case 's':
                return Fill(Canvas::Star(w * 0.17f, h * 0.25f, h * 0.14f, h * 0.055f, 5), col);
            case 'h':
                return Fill(Canvas::Star(w * 0.14f, h / 2, h * 0.12f, h * 0.05f, 5), col);
            case 'C':
                return Crescent(w * 0.42f, h / 2, h * 0.27f, col);
            case 'Q':
                return Rect(0, 0, w * 0.42f, h * 0.54f, col);
            case 'q':
                Rect(w * 0.21f - h * 0.05f, 0, w * 0.21f + h * 0.05f, h * 0.54f, col);
                return Rect(0, h * 0.27f - h * 0.05f, w * 0.42f, h * 0.27f + h * 0.05f, col);
            case 'U':
                return Union(0, 0, w / 2, h / 2);
            case 'L':
                return Fill(Canvas::Polygon(Leaf(w / 2, h / 2, h * 0.36f)), col);
            case 'Z':
                Fill(Canvas::Segment({0, 0}, {w, h}, h * 0.16f), col);
                return Fill(Canvas::Segment({0, h}, {w, 0}, h * 0.16f), col);
            case 'K':
                return Fill(Canvas::Segment({0, h}, {w, 0}, h * 0.22f), col);
            case 'J':
                return Fill(Canvas::Polygon({{w, 0}, {w, h}, {0, h}}), col);
            case 'M':
                return Fill(
                    Canvas::Polygon(
                        {{w * 0.08f, h / 2}, {w / 2, h * 0.1f}, {w * 0.92f, h / 2}, {w / 2, h * 0.9f}}),
                    col);
            case 'E':  // an emblem: a small shield in the middle
                return Fill(Canvas::Polygon({{w / 2 - h * 0.18f, h * 0.28f},
                                             {w / 2 + h * 0.18f, h * 0.28f},
                                             {w / 2 + h * 0.18f, h * 0.55f},
                                             {w / 2, h * 0.74f},
                                             {w / 2 - h * 0.18f, h * 0.55f}}),
                            col);
            case '4':  // the four trigrams' bars by the corners
                for (const auto& [x, y] :
                     {std::pair{0.2f, 0.24f}, {0.8f, 0.24f}, {0.2f, 0.76f}, {0.8f, 0.76f}})
                    Rect(w * x - h * 0.08f, h * y - h * 0.07f, w * x + h * 0.08f, h * y + h * 0.07f, col);
                return;
            case 'b':
                return Rect(0, h * 0.66f, w, h * 0.74f, col);
            case 'r':
                return Rect(w * 0.22f, h * 0.22f, w * 0.78f, h * 0.78f, col);
            case 'Y':
                Fill(Canvas::Polygon({{0, 0}, {w / 2, h}, {0, h}}), col);
                return Fill(Canvas::Polygon({{w, 0}, {w, h}, {w / 2, h}}), col);
            case '^':
                return Fill(
                    Canvas::Polygon({{w / 2, h * 0.12f}, {w * 0.72f, h * 0.88f}, {w * 0.28f, h * 0.88f}}),
                    col);
            case '+':
                Rect(w / 2 - h * 0.08f, 0, w / 2 + h * 0.08f, h, col);
                return Rect(0, h / 2 - h * 0.08f, w, h / 2 + h * 0.08f, col);
            default:
                return;
        }
    }

private:
    Canvas& m_c;
    Distance m_clip;
    float m_w, m_h;
};

}  // namespace

bool FlagArt::Has(const std::string& code) {
    return Designs().contains(code);
}

bool FlagArt::Paint(Canvas& c, const Distance& clip, const std::string& code) {
    const auto it = Designs().find(code);
    if (it == Designs().end()) return false;
    Painter paint(c, clip);
    std::string_view design = it->second;
    const auto first = design.find(';');
    paint.Base(design.substr(0, first));
    while (first != std::string_view::npos && !design.empty()) {
        const auto at = design.find(';');
        if (at == std::string_view::npos) break;
        design = design.substr(at + 1);
        const std::string_view mark = design.substr(0, design.find(';'));
        if (mark.empty()) continue;
        paint.Mark(mark[0], ColourOf(mark.size() > 2 ? mark[2] : 'W'));
    }
    return true;
}

}  // namespace rt::render
