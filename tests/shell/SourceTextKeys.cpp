/*
 * Finds the places in C++ sources where a literal text key is written next to its literal
 * fallback, and reports both with file and line. The sources are first cut into tokens. One pass
 * over them learns from declarations which functions take a key followed by a fallback, and which
 * structs hold such a pair of members. A second pass looks for calls and brace initialisers that
 * use those names and takes the literals at the learned positions. It all rests on names and token
 * shapes; no types are resolved.
 */
#include "SourceTextKeys.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

namespace textkeys {

namespace {

// Ident includes keywords. Value covers numbers and character literals, which later steps need
// only to recognise as literals.
enum class Kind { Ident, String, Value, Punct };

// The line counts from 1. A joined string keeps the line of its first piece, while a raw string
// that starts a token gets the line on which it ends.
struct Token {
    Kind kind;
    std::string text;  // a string's contents, escapes read and neighbours joined
    int line;
};

using Tokens = std::vector<Token>;

// The cast is needed because isalpha() is undefined for negative values, which a plain char can
// hold for bytes outside ASCII.
bool IsIdentStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Takes the character after a backslash. The default case is what turns an escaped quote or
// backslash into the character itself.
char Unescaped(char c) {
    switch (c) {
        case 'n':
            return '\n';
        case 't':
            return '\t';
        case 'r':
            return '\r';
        case '0':
            return '\0';
        default:
            return c;
    }
}

// C++ tokens without comments and preprocessor lines; enough of the language for the scan.
Tokens Lex(std::string_view s) {
    Tokens out;
    int line = 1;
    // Stays true through leading blanks and comments, so an indented # still opens a directive,
    // while a # after another token on the line is plain punctuation.
    bool lineStart = true;
    std::size_t i = 0;
    const auto push = [&](Kind kind, std::string text) { out.push_back({kind, std::move(text), line}); };
    // "a" "b" is one string.
    const auto pushString = [&](std::string text) {
        // Blanks, line breaks and comments push no token, so pieces spread over several lines are
        // neighbours here. Literals() relies on this, as it expects a text to be exactly one
        // token.
        if (!out.empty() && out.back().kind == Kind::String)
            out.back().text += text;
        else
            push(Kind::String, std::move(text));
    };
    // Moves past the next `end`, or to the end of the text if there is none, and counts the line
    // breaks passed so that later tokens keep correct lines.
    const auto skipTo = [&](std::string_view end) {
        const std::size_t at = s.find(end, i);
        const std::size_t stop = at == std::string_view::npos ? s.size() : at + end.size();
        line += int(std::count(s.begin() + std::ptrdiff_t(i), s.begin() + std::ptrdiff_t(stop), '\n'));
        i = stop;
    };
    while (i < s.size()) {
        const char c = s[i];
        const char next = i + 1 < s.size() ? s[i + 1] : '\0';
        if (c == '\n') {
            ++line;
            ++i;
            lineStart = true;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '/' && next == '/') {
            while (i < s.size() && s[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && next == '*') {
            i += 2;
            skipTo("*/");
            continue;
        }
        if (c == '#' && lineStart) {
            // A directive runs to the end of its line, continued by a backslash.
            while (i < s.size() && !(s[i] == '\n' && s[i - 1] != '\\')) {
                // A line break reached here follows a backslash and belongs to the directive. The
                // one that ends it is left to the main loop, which counts it and sets lineStart
                // again.
                if (s[i] == '\n') ++line;
                ++i;
            }
            continue;
        }
        lineStart = false;
        if (IsIdentStart(c)) {
            std::size_t end = i;
            while (end < s.size() && IsIdentChar(s[end])) ++end;
            const std::string_view word = s.substr(i, end - i);
            if (end < s.size() && s[end] == '"' &&
                (word == "R" || word == "u8R" || word == "LR" || word == "uR" || word == "UR")) {
                const std::size_t open = s.find('(', end);
                if (open == std::string_view::npos) break;
                // The closing mark repeats the delimiter found between the quote and the bracket.
                // For R"x(a)b)x" it is )x" and the text is a)b, so a bracket inside does not end
                // the string early. Escapes are left unread, as raw strings have none.
                const std::string close = ")" + std::string(s.substr(end + 1, open - end - 1)) + "\"";
                const std::size_t stop = s.find(close, open);
                const std::size_t last = stop == std::string_view::npos ? s.size() : stop;
                const std::string text(s.substr(open + 1, last - open - 1));
                i = end;
                skipTo(close);
                pushString(text);
                continue;
            }
            // For a prefixed string this leaves the position on the quote, and the next round
            // reads it as an ordinary string.
            i = end;
            // u8"..", L"..": the prefix says nothing here.
            if (end < s.size() && s[end] == '"' &&
                (word == "u8" || word == "u" || word == "U" || word == "L"))
                continue;
            push(Kind::Ident, std::string(word));
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '.' && std::isdigit(static_cast<unsigned char>(next)))) {
            std::size_t end = i + 1;
            while (end < s.size()) {
                const char d = s[end];
                // A sign belongs to the number only right after an exponent letter: 1.5e-3 is one
                // token, but 1-3 is three. A quote inside 1'000 is likewise kept, since it would
                // otherwise open a character literal.
                const bool sign = (d == '+' || d == '-') &&
                                  std::string_view("eEpP").find(s[end - 1]) != std::string_view::npos;
                const bool separator = d == '\'' && end + 1 < s.size() && IsIdentChar(s[end + 1]);
                if (!IsIdentChar(d) && d != '.' && !sign && !separator) break;
                ++end;
            }
            push(Kind::Value, std::string(s.substr(i, end - i)));
            i = end;
            continue;
        }
        if (c == '"' || c == '\'') {
            std::string text;
            std::size_t end = i + 1;
            while (end < s.size() && s[end] != c && s[end] != '\n') {
                if (s[end] == '\\' && end + 1 < s.size()) {
                    text += Unescaped(s[end + 1]);
                    end += 2;
                } else {
                    text += s[end++];
                }
            }
            i = std::min(end + 1, s.size());
            // Character literals become values, so a ',' or '(' in quotes cannot upset the
            // splitting of lists.
            if (c == '"')
                pushString(std::move(text));
            else
                push(Kind::Value, std::move(text));
            continue;
        }
        // Kept whole so that a lone ":" can be trusted to belong to a conditional or a label, and
        // so that the end of "->" does not close an angle bracket.
        if ((c == ':' && next == ':') || (c == '-' && next == '>')) {
            push(Kind::Punct, std::string(s.substr(i, 2)));
            i += 2;
            continue;
        }
        push(Kind::Punct, std::string(1, c));
        ++i;
    }
    return out;
}

// Includes the bounds check, so callers may look ahead past the last token.
bool Is(const Tokens& t, std::size_t i, std::string_view punct) {
    return i < t.size() && t[i].kind == Kind::Punct && t[i].text == punct;
}

// Whether "<" is a bracket or a comparison cannot be told from the token, so the caller decides by
// context.
bool IsOpen(const Token& t, bool angles) {
    return t.kind == Kind::Punct &&
           (t.text == "(" || t.text == "[" || t.text == "{" || (angles && t.text == "<"));
}

char Closer(char open) {
    switch (open) {
        case '(':
            return ')';
        case '[':
            return ']';
        case '{':
            return '}';
        default:
            return '>';
    }
}

// Half-open positions in the token vector: nothing is copied, and the range has a meaning only
// together with its tokens.
struct Range {
    std::size_t begin = 0;
    std::size_t end = 0;  // past the last token
    std::size_t size() const { return end - begin; }
    bool empty() const { return begin == end; }
};

// The items of the bracket at `open`, split at its own commas; `*after` is the token past its
// closer. With `angles`, <...> nest as well (parameter lists), and a stray '<' (a comparison)
// ends at the bracket that encloses it.
std::vector<Range> SplitList(const Tokens& t, std::size_t open, bool angles, std::size_t* after = nullptr) {
    // The token at `open` must be a bracket. The stack holds the brackets still open, and a comma
    // splits only at size 1: (a, f(b, c)) gives the two items a and f(b, c).
    std::vector<Range> items;
    std::vector<char> stack{t[open].text[0]};
    std::size_t itemBegin = open + 1;
    std::size_t i = open + 1;
    for (; i < t.size() && !stack.empty(); ++i) {
        const Token& tok = t[i];
        if (tok.kind != Kind::Punct) continue;
        if (IsOpen(tok, angles)) {
            stack.push_back(tok.text[0]);
        } else if (angles && tok.text == ">") {
            // A ">" that closes nothing is passed over as a comparison.
            if (stack.back() == '<') stack.pop_back();
        } else if (tok.text == ")" || tok.text == "]" || tok.text == "}") {
            while (!stack.empty() && stack.back() == '<') stack.pop_back();
            // A closer that does not match the innermost bracket is ignored, so unbalanced text
            // cannot empty the stack too early.
            if (!stack.empty() && Closer(stack.back()) == tok.text[0]) stack.pop_back();
            if (stack.empty()) items.push_back({itemBegin, i});
        } else if (tok.text == "," && stack.size() == 1) {
            items.push_back({itemBegin, i});
            itemBegin = i + 1;
        }
    }
    // The loop has already stepped past the closer here. If the tokens ran out first, this is the
    // end of the token list. For a list opened by "<" this position is the useful result, as its
    // last item is not recorded.
    if (after) *after = i;
    // An empty pair of brackets yields one empty range, which would look like an argument. A
    // trailing comma still leaves an empty last item.
    if (items.size() == 1 && items[0].empty()) items.clear();
    return items;
}

// The index of the first `punct` in `r` outside brackets, or r.end.
std::size_t FindTopLevel(const Tokens& t, Range r, std::string_view punct, bool angles = false) {
    int depth = 0;
    for (std::size_t i = r.begin; i < r.end; ++i) {
        if (t[i].kind != Kind::Punct) continue;
        // Tested before the depth changes, so a search for an opening bracket finds the bracket
        // itself.
        if (depth == 0 && t[i].text == punct) return i;
        if (IsOpen(t[i], angles))
            ++depth;
        else if (t[i].text == ")" || t[i].text == "]" || t[i].text == "}" || (angles && t[i].text == ">"))
            --depth;
    }
    return r.end;
}

// The strings an argument can be: one literal, or `cond ? "a" : "b"`.
std::vector<std::string> Literals(const Tokens& t, Range r) {
    // A string built from several parts or returned by a call is longer than one token and gives
    // no literals.
    if (r.size() == 1 && t[r.begin].kind == Kind::String) return {t[r.begin].text};
    const std::size_t question = FindTopLevel(t, r, "?");
    if (question == r.end) return {};
    const std::size_t colon = FindTopLevel(t, {question + 1, r.end}, ":");
    // Each branch must be a single token. For `cond ? "a" : "b"` the question mark is at 1, the
    // colon at 3 and the end at 5. A missing colon comes back as r.end and fails here too, so it
    // needs no check of its own.
    if (colon != question + 2 || colon + 2 != r.end) return {};
    if (t[question + 1].kind != Kind::String || t[colon + 1].kind != Kind::String) return {};
    return {t[question + 1].text, t[colon + 1].text};
}

// Accepts "key" and names such as "titleKey"; the length check rules out a bare "Key". The
// comparison is case-sensitive, so "monkey" does not match.
bool IsKeyName(std::string_view name) {
    return name == "key" || (name.size() > 3 && name.ends_with("Key"));
}

bool IsFallbackName(std::string_view name) {
    return name == "fallback" || (name.size() > 8 && name.ends_with("Fallback"));
}

// The positions of a key and its fallback among a function's arguments or a table's members.
using Pairs = std::set<std::pair<std::size_t, std::size_t>>;

// The pairs are positions in `members`, which keeps declaration order so that values can be
// matched by position as well as by name.
struct Table {
    Pairs pairs;
    std::vector<std::string> members;
};

// Entries go by bare name, without scope or class. Overloads of a function therefore share one
// entry that gathers the positions of them all.
struct Known {
    std::map<std::string, Pairs> helpers;
    std::map<std::string, Table> tables;
};

// A parameter's name: the last word of a declaration such as `std::string_view key = {}`.
std::optional<std::string> ParameterName(const Tokens& t, Range r) {
    r.end = FindTopLevel(t, r, "=", true);
    // A declaration has at least a type and a name, so the lone `key` passed on in a call is not
    // mistaken for a parameter.
    if (r.size() < 2 || t[r.end - 1].kind != Kind::Ident) return std::nullopt;
    for (std::size_t i = r.begin; i < r.end; ++i) {
        // Literals, member access and opening brackets are signs of a call argument, not of a
        // declaration.
        if (t[i].kind == Kind::String || t[i].kind == Kind::Value) return std::nullopt;
        if (t[i].kind == Kind::Punct && (t[i].text == "." || t[i].text == "->" || t[i].text == "("))
            return std::nullopt;
    }
    return t[r.end - 1].text;
}

// Tries each name followed by a bracket, calls included, and leaves it to ParameterName() to turn
// down what is not a declaration. For `Set(Label* l, string_view key, string_view fallback)` it
// records {1, 2}. The set absorbs the repeat when a function is both declared and defined.
void CollectHelpers(const Tokens& t, std::map<std::string, Pairs>& helpers) {
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i].kind != Kind::Ident || !Is(t, i + 1, "(")) continue;
        const std::vector<Range> params = SplitList(t, i + 1, true);
        for (std::size_t p = 0; p + 1 < params.size(); ++p) {
            const auto key = ParameterName(t, params[p]);
            const auto fallback = ParameterName(t, params[p + 1]);
            if (key && fallback && IsKeyName(*key) && IsFallbackName(*fallback))
                helpers[t[i].text].insert({p, p + 1});
        }
    }
}

// Looks at whole words anywhere in the type, so a std::vector<std::string> counts as text too.
bool IsTextType(const Tokens& t, Range r) {
    for (std::size_t i = r.begin; i < r.end; ++i)
        if (t[i].kind == Kind::Ident &&
            (t[i].text == "char" || t[i].text == "string" || t[i].text == "string_view"))
            return true;
    return false;
}

// The members of `struct Name { ... }` at `open` (its brace) in order, with their text types.
Table ReadTable(const Tokens& t, std::size_t open) {
    std::size_t close = 0;
    SplitList(t, open, false, &close);
    std::vector<std::pair<std::string, bool>> members;  // name, is a text
    std::size_t begin = open + 1;
    int depth = 0;
    // `close` is past the closing brace, so the loop stops before that brace and it cannot end a
    // member.
    for (std::size_t i = open + 1; i + 1 < close; ++i) {
        if (IsOpen(t[i], false)) ++depth;
        if (Is(t, i, ")") || Is(t, i, "]") || Is(t, i, "}")) --depth;
        if (depth != 0 || !(Is(t, i, ";") || Is(t, i, "}"))) continue;
        // A closing brace at depth 0 ends an item as well, because an inline function body has no
        // semicolon after it. Where one does follow, as in `int x{};`, it leaves an empty item
        // that is dropped below.
        Range m{begin, Is(t, i, "}") ? i + 1 : i};
        begin = i + 1;
        // A label such as `public:` sits in front of the member after it and would otherwise be
        // read as its type.
        while (
            m.size() >= 2 && t[m.begin].kind == Kind::Ident && Is(t, m.begin + 1, ":") &&
            (t[m.begin].text == "public" || t[m.begin].text == "private" || t[m.begin].text == "protected"))
            m.begin += 2;
        if (m.empty() || t[m.begin].kind != Kind::Ident) continue;
        static const std::set<std::string> NotMembers = {"using",  "static", "friend",   "enum",
                                                         "struct", "class",  "template", "typedef"};
        // These declarations take no value in a brace initialiser, so counting them would shift
        // the positions of the real members.
        if (NotMembers.contains(t[m.begin].text)) continue;
        // Angle brackets nest here, so the brackets in `std::function<void()> run;` do not make
        // that member look like a function.
        const std::size_t paren = FindTopLevel(t, m, "(", true);
        if (paren != m.end) {
            // `void (Owner::*click)();` is a member; `void Click();` is not.
            std::size_t k = paren + 1;
            while (k + 1 < m.end && t[k].kind == Kind::Ident && Is(t, k + 1, "::")) k += 2;
            // Recorded although it is no text, because it takes up a position in the initialiser.
            if (Is(t, k, "*") && k + 1 < m.end && t[k + 1].kind == Kind::Ident)
                members.push_back({t[k + 1].text, false});
            continue;
        }
        // `float x, y = 0;`, `const char* name;`, `rt::Color color{};`
        const Range typed{m.begin, FindTopLevel(t, m, ",", true)};
        bool text = false;
        // Goes through the declarators of one statement: `float x, y = 0;` gives "float x" and
        // then "y = 0". The name is the last word before any "=", "{" or "[".
        for (Range d = typed; d.begin < m.end;) {
            std::size_t end =
                std::min({FindTopLevel(t, d, "="), FindTopLevel(t, d, "{"), FindTopLevel(t, d, "[")});
            if (end > d.begin && t[end - 1].kind == Kind::Ident) {
                // Worked out for the first declarator only, since the later ones carry no type of
                // their own and share its result.
                if (d.begin == m.begin) text = IsTextType(t, {d.begin, end - 1});
                members.push_back({t[end - 1].text, text});
            }
            d.begin = d.end + 1;
            d.end = FindTopLevel(t, {d.begin, m.end}, ",", true);
        }
    }
    Table table;
    for (std::size_t k = 0; k < members.size(); ++k) {
        table.members.push_back(members[k].first);
        // The second member needs to be a text but may have any name, unlike a function's
        // fallback. With `int id; const char* titleKey; const char* title;` the pair is {1, 2}.
        if (k + 1 < members.size() && members[k].second && members[k + 1].second &&
            IsKeyName(members[k].first))
            table.pairs.insert({k, k + 1});
    }
    return table;
}

void CollectTables(const Tokens& t, std::map<std::string, Table>& tables) {
    for (std::size_t i = 0; i + 2 < t.size(); ++i) {
        if (t[i].kind != Kind::Ident || (t[i].text != "struct" && t[i].text != "class")) continue;
        // The brace must follow the name directly, so forward declarations and types with a base
        // class are passed over.
        if (t[i + 1].kind != Kind::Ident || !Is(t, i + 2, "{")) continue;
        Table table = ReadTable(t, i + 2);
        if (!table.pairs.empty()) tables[t[i + 1].text] = std::move(table);
    }
}

// Holds references only, so the file, its tokens and the result list must outlive it. The results
// of successive scans collect in the same list.
struct Scan {
    const SourceFile& file;
    const Tokens& t;
    std::vector<KeyUse>& out;

    // Reports nothing unless both sides are literal. This is also what drops declarations that
    // Calls() meets, as their parameters are not strings.
    void Add(Range key, Range fallback) {
        const std::vector<std::string> keys = Literals(t, key);
        const std::vector<std::string> fallbacks = Literals(t, fallback);
        if (keys.empty() || fallbacks.empty()) return;
        // Two keys with two fallbacks pair up in order. When there is one fallback for two keys,
        // the min() gives it to both: "a" or "b" with "x" yields (a, x) and (b, x).
        for (std::size_t k = 0; k < keys.size(); ++k)
            out.push_back({keys[k], fallbacks[std::min(k, fallbacks.size() - 1)],
                           file.path + ":" + std::to_string(t[key.begin].line)});
    }

    void Calls(const std::map<std::string, Pairs>& helpers) {
        for (std::size_t i = 0; i + 1 < t.size(); ++i) {
            if (t[i].kind != Kind::Ident) continue;
            const auto helper = helpers.find(t[i].text);
            if (helper == helpers.end()) continue;
            std::size_t open = i + 1;
            if (Is(t, open, "<")) SplitList(t, open, true, &open);  // MakeTab<Tab>(...)
            if (!Is(t, open, "(")) continue;
            // Angle brackets do not nest here, because among call arguments a "<" may well be a
            // comparison.
            const std::vector<Range> args = SplitList(t, open, false);
            // Checking the fallback is enough, as the key stands right before it. Calls that leave
            // out a defaulted fallback are skipped.
            for (const auto& [key, fallback] : helper->second)
                if (fallback < args.size()) Add(args[key], args[fallback]);
        }
    }

    // Matches values to members by name if the initialiser names them, otherwise by position. C++
    // does not allow the two to be mixed, so one named value settles it for the whole brace.
    void Initialiser(const Table& table, std::size_t brace) {
        const std::vector<Range> values = SplitList(t, brace, false);
        std::map<std::string, Range> named;  // {.key = "..", .fallback = ".."}
        for (const Range& v : values)
            if (v.size() >= 3 && Is(t, v.begin, ".") && t[v.begin + 1].kind == Kind::Ident &&
                Is(t, v.begin + 2, "="))
                named[t[v.begin + 1].text] = {v.begin + 3, v.end};
        for (const auto& [key, fallback] : table.pairs) {
            if (!named.empty()) {
                const auto k = named.find(table.members[key]);
                const auto f = named.find(table.members[fallback]);
                // With named values a member may be left out, and then there is no pair to report.
                if (k != named.end() && f != named.end()) Add(k->second, f->second);
            } else if (fallback < values.size()) {
                Add(values[key], values[fallback]);
            }
        }
    }

    // Looks for a table's type name directly followed by a variable name, then an optional array
    // bound and "=", then the brace. So `Row r{..}`, `Row r = {..}` and `Row rows[] = {{..},
    // {..}}` are all read.
    void Tables(const std::map<std::string, Table>& tables) {
        for (std::size_t i = 0; i + 2 < t.size(); ++i) {
            if (t[i].kind != Kind::Ident || t[i + 1].kind != Kind::Ident) continue;
            const auto table = tables.find(t[i].text);
            if (table == tables.end()) continue;
            std::size_t at = i + 2;
            const bool array = Is(t, at, "[");
            if (array) SplitList(t, at, false, &at);
            if (Is(t, at, "=")) ++at;
            if (!Is(t, at, "{")) continue;
            if (!array) {
                Initialiser(table->second, at);
                continue;
            }
            // Each row of an array needs its own braces; the empty item left by a trailing comma
            // is skipped.
            for (const Range& item : SplitList(t, at, false))
                if (!item.empty() && Is(t, item.begin, "{")) Initialiser(table->second, item.begin);
        }
    }
};

bool IsHeader(const std::string& path) {
    return path.ends_with(".h");
}

}  // namespace

// Iteration errors end the walk without being reported, so a folder that does not exist gives an
// empty list and the caller has to notice that.
std::vector<SourceFile> ReadSources(const std::filesystem::path& dir) {
    std::vector<SourceFile> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::filesystem::path& path = it->path();
        if (!it->is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) continue;
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Relative paths with forward slashes keep the reported places the same on different
        // systems and checkouts.
        files.push_back({std::filesystem::relative(path, dir).generic_string(), text.str()});
    }
    // The order in which a directory is listed is unspecified; sorting makes the results
    // repeatable.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return files;
}

// Needs two passes over the files, because a declaration may sit in a header that comes later in
// the list than the file using it. Within a file, calls are reported before tables, and repeated
// uses are kept.
std::vector<KeyUse> FindKeysWithFallback(const std::vector<SourceFile>& files) {
    std::vector<Tokens> tokens;
    Known shared;
    std::vector<Known> own(files.size());
    for (std::size_t f = 0; f < files.size(); ++f) {
        tokens.push_back(Lex(files[f].text));
        // What a header declares any file may call; what a source file declares stays in it.
        Known& into = IsHeader(files[f].path) ? shared : own[f];
        CollectHelpers(tokens[f], into.helpers);
        CollectTables(tokens[f], into.tables);
    }
    std::vector<KeyUse> out;
    for (std::size_t f = 0; f < files.size(); ++f) {
        Known known = own[f];
        // Positions from a header are added to the file's own for the same name, so both sets are
        // tried on a call.
        for (const auto& [name, pairs] : shared.helpers)
            known.helpers[name].insert(pairs.begin(), pairs.end());
        // For tables the file's own struct wins: try_emplace() leaves an existing entry alone, so
        // a header's struct of the same name does not replace it.
        for (const auto& [name, table] : shared.tables) known.tables.try_emplace(name, table);
        Scan scan{files[f], tokens[f], out};
        scan.Calls(known.helpers);
        scan.Tables(known.tables);
    }
    return out;
}

}  // namespace textkeys
