/*
 * Reads typed members out of saved JSON and reports failure through return values, so damaged text
 * or members do not raise exceptions here. The readers share Member for the lookup and write their
 * output only on success, which leaves the caller's default in place otherwise.
 */
#include "engine/SaveJson.h"

#include <cmath>
#include <limits>

namespace SaveJson {
namespace {

const Json* Member(const Json& object, std::string_view name) {
    // Anything but an object counts as having no members.
    if (!object.is_object()) return nullptr;
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace

bool ReadInt(const Json& object, std::string_view name, int& out, bool required) {
    const Json* m = Member(object, name);
    if (!m) return !required;
    if (m->is_number_integer()) {
        // Read as 64 bits first, so 3000000000 is refused instead of being cut down to an int.
        const auto v = m->get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (m->is_number_float()) {  // 3.0 written by another JSON writer is still 3
        const double v = m->get<double>();
        // 3.5 fails because its floor is 3. The range is tested before the cast, which is
        // undefined for values an int cannot hold.
        if (std::floor(v) != v || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

bool ReadBool(const Json& object, std::string_view name, bool& out, bool required) {
    const Json* m = Member(object, name);
    if (!m) return !required;
    if (!m->is_boolean()) return false;
    out = m->get<bool>();
    return true;
}

bool ReadText(const Json& object, std::string_view name, std::string& out, bool required) {
    const Json* m = Member(object, name);
    if (!m) return !required;
    if (!m->is_string()) return false;
    out = m->get<std::string>();
    return true;
}

const Json* ReadArray(const Json& object, std::string_view name, bool required, bool& ok) {
    const Json* m = Member(object, name);
    if (!m) {
        // ok is only ever lowered, so an earlier failure survives this call.
        ok = ok && !required;
        return nullptr;
    }
    if (!m->is_array()) {
        ok = false;
        return nullptr;
    }
    return m;
}

std::optional<Json> Parse(std::string_view text) {
    // The last argument turns exceptions off; a syntax error gives a discarded value instead.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

std::string Dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string ValidUtf8(std::string_view text) {
    // The writer's own replacement, read back: one rule for what counts as valid.
    return Json::parse(Dump(Json(std::string(text)))).get<std::string>();
}

}  // namespace SaveJson
