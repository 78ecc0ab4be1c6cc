// Reading the profile's text line by line, and changing only the lines of the values set.
#include "prf/ini_format.h"

#include <algorithm>

namespace pm::prf {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Raw control bytes mark a line as binary; tabs count as spaces.
bool isPlainLine(std::string_view line) {
    return std::none_of(line.begin(), line.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t') || byte == 0x7F;
    });
}

// The first '=' that is not part of an escape.
size_t separator(std::string_view line) {
    for (size_t i = 0; i < line.size(); i++) {
        if (line[i] == '\\')
            i++;
        else if (line[i] == '=')
            return i;
    }
    return std::string_view::npos;
}

} // namespace

std::string escapeField(std::string_view field) {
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

std::optional<std::string> unescapeField(std::string_view field) {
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

ProfileText ProfileText::parse(std::string_view text) {
    ProfileText profile;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        profile.byteOrderMark_ = text.substr(0, 3);
        text.remove_prefix(3);
    }
    int application = -1; // none: keys here belong nowhere
    bool inGroup = false; // below some application line, readable or not
    bool endingSeen = false;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        Line line;
        line.ending = end == std::string_view::npos ? "" : "\n";
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
            line.ending = end == std::string_view::npos ? "\r" : "\r\n";
        }
        if (!endingSeen && *line.ending) {
            profile.newline_ = std::string_view(line.ending) == "\r\n" ? "\r\n" : "\n";
            endingSeen = true;
        }
        line.text = raw;
        const size_t number = profile.lines_.size() + 1;
        auto foreign = [&] {
            if (profile.firstForeignLine_ == 0) profile.firstForeignLine_ = number;
        };

        std::string_view trimmed = trim(raw);
        if (!isPlainLine(raw)) {
            foreign();
        } else if (trimmed.empty()) {
            line.kind = Kind::Blank;
        } else if (trimmed.front() == ';' || trimmed.front() == '#') {
            line.kind = Kind::Comment;
        } else if (trimmed.front() == '[') {
            application = -1;
            if (trimmed.size() >= 2 && trimmed.back() == ']') {
                inGroup = true;
                line.kind = Kind::Application;
                if (auto name = unescapeField(trim(trimmed.substr(1, trimmed.size() - 2)))) {
                    application = profile.applicationIndex(*name);
                    if (application < 0) {
                        application = static_cast<int>(profile.applications_.size());
                        profile.byName_.emplace(*name, application);
                        profile.applications_.push_back({std::move(*name), {}, 0, true});
                    }
                    profile.applications_[static_cast<size_t>(application)].anchor = number - 1;
                }
                line.application = application;
            } else if (!inGroup) {
                foreign(); // an unclosed bracket is no application line
            }
        } else if (size_t at = separator(trimmed); at != std::string_view::npos) {
            std::string_view key = trim(trimmed.substr(0, at));
            std::string_view value = trim(trimmed.substr(at + 1));
            auto keyText = unescapeField(key);
            if (application >= 0 && keyText && unescapeField(value)) {
                line.kind = Kind::Key;
                line.application = application;
                line.keyBegin = static_cast<uint32_t>(key.data() - raw.data());
                line.keyEnd = static_cast<uint32_t>(line.keyBegin + key.size());
                line.valueBegin = static_cast<uint32_t>(value.data() - raw.data());
                line.valueEnd = static_cast<uint32_t>(line.valueBegin + value.size());
                // An empty value: its place is right after the '='.
                if (value.empty())
                    line.valueBegin = line.valueEnd =
                        static_cast<uint32_t>(trimmed.data() - raw.data() + at + 1);
                Application& group = profile.applications_[static_cast<size_t>(application)];
                group.keys.insert_or_assign(std::move(*keyText), number - 1);
                group.anchor = number - 1;
            }
        } else if (!inGroup) {
            foreign(); // text that is neither a setting nor a comment, before any group
        }
        profile.order_.push_back(profile.lines_.size());
        profile.lines_.push_back(std::move(line));
    }
    return profile;
}

int ProfileText::applicationIndex(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? -1 : it->second;
}

std::string ProfileText::keyOf(const Line& line) const {
    std::string_view text = line.text;
    return unescapeField(text.substr(line.keyBegin, line.keyEnd - line.keyBegin)).value_or("");
}

std::string ProfileText::valueOf(const Line& line) const {
    std::string_view text = line.text;
    return unescapeField(text.substr(line.valueBegin, line.valueEnd - line.valueBegin))
        .value_or("");
}

std::optional<std::string> ProfileText::value(std::string_view application,
                                              std::string_view key) const {
    int index = applicationIndex(application);
    if (index < 0) return std::nullopt;
    const Application& group = applications_[static_cast<size_t>(index)];
    auto it = group.keys.find(std::string(key));
    if (it == group.keys.end()) return std::nullopt;
    return valueOf(lines_[it->second]);
}

const ProfileText::Line* ProfileText::lastLine() const {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        const Line& line = lines_[*it];
        for (auto added = line.added.rbegin(); added != line.added.rend(); ++added)
            if (!lines_[*added].removed) return &lines_[*added];
        if (!line.removed) return &line;
    }
    return nullptr;
}

size_t ProfileText::addKeyLine(int application, std::string_view key, std::string_view value) {
    Line line;
    std::string escapedKey = escapeField(key);
    std::string escapedValue = escapeField(value);
    line.text = escapedKey + "=" + escapedValue;
    line.ending = newline_;
    line.kind = Kind::Key;
    line.application = application;
    line.keyEnd = static_cast<uint32_t>(escapedKey.size());
    line.valueBegin = line.keyEnd + 1;
    line.valueEnd = static_cast<uint32_t>(line.text.size());
    lines_.push_back(std::move(line));
    return lines_.size() - 1;
}

void ProfileText::set(std::string_view application, std::string_view key, std::string_view value) {
    int index = applicationIndex(application);
    if (index < 0) {
        // A new application goes at the end, after a blank line, as a new file lays it out.
        auto addTopLine = [this](std::string text, Kind kind) {
            Line line;
            line.text = std::move(text);
            line.ending = newline_;
            line.kind = kind;
            order_.push_back(lines_.size());
            lines_.push_back(std::move(line));
            return lines_.size() - 1;
        };
        const Line* last = lastLine();
        if (!last) addTopLine("; Zarp/2 profile", Kind::Comment);
        if (!last || last->kind != Kind::Blank) addTopLine("", Kind::Blank);
        index = static_cast<int>(applications_.size());
        size_t header = addTopLine("[" + escapeField(application) + "]", Kind::Application);
        lines_[header].application = index;
        byName_.emplace(std::string(application), index);
        applications_.push_back({std::string(application), {}, header, true});
    }
    Application& group = applications_[static_cast<size_t>(index)];
    auto it = group.keys.find(std::string(key));
    if (it != group.keys.end()) {
        Line& line = lines_[it->second];
        if (valueOf(line) == value) return;
        std::string escaped = escapeField(value);
        line.text.replace(line.valueBegin, line.valueEnd - line.valueBegin, escaped);
        line.valueEnd = static_cast<uint32_t>(line.valueBegin + escaped.size());
        return;
    }
    size_t added = addKeyLine(index, key, value);
    lines_[group.anchor].added.push_back(added);
    group.keys.emplace(std::string(key), added);
}

void ProfileText::removeKey(std::string_view application, std::string_view key) {
    int index = applicationIndex(application);
    if (index < 0) return;
    Application& group = applications_[static_cast<size_t>(index)];
    if (group.keys.erase(std::string(key)) == 0) return;
    // Hidden duplicates of the key go too, or one of them would read as its value.
    for (Line& line : lines_)
        if (line.kind == Kind::Key && line.application == index && !line.removed &&
            keyOf(line) == key)
            line.removed = true;
    if (group.keys.empty()) removeApplication(application);
}

void ProfileText::removeApplication(std::string_view application) {
    int index = applicationIndex(application);
    if (index < 0) return;
    for (Line& line : lines_)
        if ((line.kind == Kind::Key || line.kind == Kind::Application) && line.application == index)
            line.removed = true;
    applications_[static_cast<size_t>(index)].present = false;
    applications_[static_cast<size_t>(index)].keys.clear();
    byName_.erase(std::string(application));
}

std::string ProfileText::text() const {
    std::string out = byteOrderMark_;
    // The end the last line written still needs when another follows: it had none (the last
    // line of the file), or only the carriage return of one.
    const char* pending = "";
    auto put = [&](const Line& line) {
        if (line.removed) return;
        out += pending;
        out += line.text;
        out += line.ending;
        std::string_view ending = line.ending;
        pending = ending.empty() ? newline_ : ending == "\r" ? "\n" : "";
    };
    for (size_t index : order_) {
        put(lines_[index]);
        for (size_t added : lines_[index].added) put(lines_[added]);
    }
    return out;
}

std::vector<ProfileText::Entry> ProfileText::entries() const {
    std::vector<Entry> result;
    auto take = [&](size_t index) {
        const Line& line = lines_[index];
        if (line.kind != Kind::Key || line.removed || line.application < 0) return;
        const Application& group = applications_[static_cast<size_t>(line.application)];
        std::string key = keyOf(line);
        auto it = group.keys.find(key);
        if (group.present && it != group.keys.end() && it->second == index)
            result.push_back({group.name, std::move(key), valueOf(line)});
    };
    for (size_t index : order_) {
        take(index);
        for (size_t added : lines_[index].added) take(added);
    }
    return result;
}

} // namespace pm::prf
