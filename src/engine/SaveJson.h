#pragma once
// Typed reads of saved-game JSON members: members may come in any order; a member of the wrong
// type makes the record unreadable, a missing one keeps its default unless it is required.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace SaveJson {

using Json = nlohmann::ordered_json;

// Each returns false when the member has the wrong type, or is missing and required.
bool ReadInt(const Json& object, std::string_view name, int& out, bool required = false);
bool ReadBool(const Json& object, std::string_view name, bool& out, bool required = false);
bool ReadText(const Json& object, std::string_view name, std::string& out, bool required = false);
// The member as an array, or null when it is missing (and not required) or not an array.
const Json* ReadArray(const Json& object, std::string_view name, bool required, bool& ok);

// Parses text into JSON without throwing.
std::optional<Json> Parse(std::string_view text);
// Writes JSON without throwing: bytes that are not UTF-8 become U+FFFD.
std::string Dump(const Json& json);
// The text with every byte sequence that is not UTF-8 replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

}  // namespace SaveJson
