/*
 * Parses JSON text into one shared tree and hands out values that point into it, each carrying the
 * file's name and its path from the top. Load reads the bytes and passes them to Parse; from the
 * root, lookups step down through Child, which extends the path. A failed check on a value ends in
 * Fail, which puts that path into the message.
 */
#include "engine/core/DataFile.h"

#include "engine/core/RegularFile.h"

namespace Engine {
namespace {

// Line and column (both from 1) of a byte offset, as an editor shows them.
std::string LineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

// The library's message without its "[json.exception...] " tag.
std::string Untagged(const char* message) {
    std::string_view text = message;
    if (const auto end = text.find("] "); !text.empty() && text.front() == '[' && end != std::string_view::npos)
        text.remove_prefix(end + 2);
    return std::string(text);
}

}  // namespace

void DataValue::Fail(const std::string& what) const {
    throw DataError(fmt::format("{}: {}: {}", *_file, Place(), what));
}

void DataValue::FailAt(std::string_view key, const std::string& what) const {
    throw DataError(fmt::format("{}: {}/{}: {}", *_file, _place, key, what));
}

// Invalid UTF-8 is replaced, since the default handler would throw in the middle of building an
// error message.
std::string DataValue::Dump() const { return _json->dump(-1, ' ', false, DataJson::error_handler_t::replace); }

DataValue DataValue::Child(const DataJson& json, const std::string& step) const {
    // A key holding "/" or "~" stays one step of the pointer.
    std::string escaped;
    // One pass over the characters, so the "~" of an escape is not escaped again: "a/b~c" becomes
    // "a~1b~0c".
    for (const char c : step) escaped += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return DataValue(json, _file, _place + "/" + escaped);
}

std::vector<std::pair<std::string, DataValue>> DataValue::Members() const {
    ExpectObject();
    std::vector<std::pair<std::string, DataValue>> members;
    for (const auto& [key, value] : _json->items()) members.emplace_back(key, Child(value, key));
    return members;
}

void DataValue::ExpectObject(std::string_view what) const {
    if (!_json->is_object()) Fail(fmt::format("expected {}, not {}", what, Dump()));
}

// Unlike Find, answers false for a value that is not an object.
bool DataValue::Has(const char* key) const {
    if (!_json->is_object()) return false;
    return _json->contains(key);
}

std::optional<DataValue> DataValue::Find(const char* key) const {
    ExpectObject();
    const auto it = _json->find(key);
    if (it == _json->end()) return std::nullopt;
    return Child(*it, key);
}

DataValue DataValue::Field(const char* key, std::string_view what) const {
    auto field = Find(key);
    if (!field)
        Fail(what.empty() ? fmt::format("\"{}\" is missing", key) : fmt::format("\"{}\" is missing ({})", key, what));
    return *field;
}

void DataValue::AllowOnly(std::initializer_list<const char*> keys) const {
    ExpectObject();
    for (const auto& [key, value] : _json->items()) {
        bool known = false;
        for (const char* allowed : keys) known = known || key == allowed;
        if (!known) Fail(fmt::format("unknown field \"{}\"", key));
    }
}

std::size_t DataValue::Size() const {
    if (!_json->is_array()) Fail("expected a list, not " + Dump());
    return _json->size();
}

DataValue DataValue::operator[](std::size_t index) const {
    // Size runs first, so a value that is not a list fails as such, whatever the index.
    if (index >= Size()) Fail(fmt::format("has no entry {}", index));
    return Child((*_json)[index], std::to_string(index));
}

DataFile DataFile::Load(const std::filesystem::path& file, std::size_t maxBytes) {
    const RegularFileRead read = ReadRegularFile(file, maxBytes);
    if (!read.content) throw DataError(fmt::format("{}: {}", file.string(), read.problem));
    return Parse(*read.content, file.string());
}

DataFile DataFile::Parse(std::string_view text, std::string name) {
    auto json = std::make_shared<DataJson>();
    try {
        *json = DataJson::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // parse_error derives from exception, so this handler must stay ahead of the general one
        // to keep the line and column.
        throw DataError(fmt::format("{}: {}: not valid JSON", name, LineAndColumn(text, e.byte)));
    } catch (const nlohmann::json::exception& e) {
        // A number beyond what a double holds (1e400) ends the parse without a place.
        throw DataError(fmt::format("{}: {}: numbers go up to about 1.8e308", name, Untagged(e.what())));
    }
    // The tree lives on the heap, so moving the DataFile leaves the pointers held by its values
    // valid.
    return DataFile(std::move(json), std::make_shared<const std::string>(std::move(name)));
}

}  // namespace Engine
