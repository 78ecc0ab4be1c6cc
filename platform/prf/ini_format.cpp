// Parsing and writing the profile's text format.
#include "prf/ini_format.h"

#include <algorithm>

namespace pm::prf {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Raw control bytes mark a line as binary; tabs count as spaces.
bool isPlainLine(std::string_view line)
{
    return std::none_of(line.begin(), line.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t') || byte == 0x7F;
    });
}

// The first '=' that is not part of an escape.
size_t separator(std::string_view line)
{
    for (size_t i = 0; i < line.size(); i++) {
        if (line[i] == '\\')
            i++;
        else if (line[i] == '=')
            return i;
    }
    return std::string_view::npos;
}

} // namespace

std::string escapeField(std::string_view field)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < field.size(); i++) {
        auto byte = static_cast<unsigned char>(field[i]);
        bool edgeSpace = isSpace(field[i]) && (i == 0 || i + 1 == field.size());
        bool special = field[i] == '=' || field[i] == '[' || field[i] == ']' || field[i] == ';' ||
                       field[i] == '#';
        if (field[i] == '\\') {
            out += "\\\\";
        } else if (byte < 0x20 || byte >= 0x7F || edgeSpace || special) {
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        } else {
            out += field[i];
        }
    }
    return out;
}

std::optional<std::string> unescapeField(std::string_view field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); i++) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        if (i + 1 < field.size() && field[i + 1] == '\\') {
            out += '\\';
            i++;
        } else if (i + 3 < field.size() && field[i + 1] == 'x' && hexDigit(field[i + 2]) >= 0 &&
                   hexDigit(field[i + 3]) >= 0) {
            out += static_cast<char>(hexDigit(field[i + 2]) * 16 + hexDigit(field[i + 3]));
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

IniData parseIni(std::string_view text)
{
    IniData data;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::optional<std::string> application; // none: keys here belong nowhere
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!isPlainLine(line))
            continue;
        line = trim(line);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            application.reset();
            if (line.size() >= 2 && line.back() == ']')
                application = unescapeField(trim(line.substr(1, line.size() - 2)));
            continue;
        }
        size_t at = separator(line);
        if (!application || at == std::string_view::npos)
            continue;
        auto key = unescapeField(trim(line.substr(0, at)));
        auto value = unescapeField(trim(line.substr(at + 1)));
        if (key && value)
            data.set(*application, *key, *value);
    }
    return data;
}

std::string formatIni(const IniData& data)
{
    std::string out = "; Zarp/2 profile\n";
    for (const auto& application : data.applications()) {
        out += "\n[" + escapeField(application.name) + "]\n";
        for (const auto& [key, value] : application.keys)
            out += escapeField(key) + "=" + escapeField(value) + "\n";
    }
    return out;
}

IniData::Application* IniData::find(std::string_view application)
{
    for (auto& entry : applications_)
        if (entry.name == application)
            return &entry;
    return nullptr;
}

const IniData::Application* IniData::find(std::string_view application) const
{
    return const_cast<IniData*>(this)->find(application);
}

std::optional<std::string> IniData::value(std::string_view application, std::string_view key) const
{
    if (const Application* entry = find(application))
        for (const auto& [name, value] : entry->keys)
            if (name == key)
                return value;
    return std::nullopt;
}

void IniData::set(std::string_view application, std::string_view key, std::string_view value)
{
    Application* entry = find(application);
    if (!entry) {
        applications_.push_back({std::string(application), {}});
        entry = &applications_.back();
    }
    for (auto& [name, stored] : entry->keys)
        if (name == key) {
            stored = value;
            return;
        }
    entry->keys.emplace_back(std::string(key), std::string(value));
}

void IniData::removeKey(std::string_view application, std::string_view key)
{
    if (Application* entry = find(application)) {
        std::erase_if(entry->keys, [&](const Key& k) { return k.first == key; });
        if (entry->keys.empty())
            removeApplication(application);
    }
}

void IniData::removeApplication(std::string_view application)
{
    std::erase_if(applications_, [&](const Application& a) { return a.name == application; });
}

} // namespace pm::prf
