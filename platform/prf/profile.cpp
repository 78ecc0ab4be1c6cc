// The profile calls of the platform API over the registry of open profiles.
#include "prf/profile_registry.h"

#include "prf/profile_store.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace pm::prf {

namespace {

void reportToStandardError(const std::string& line) {
    std::fprintf(stderr, "zarp2: %s\n", line.c_str());
}

// The path in quotes, as one line of plain text: control characters in a folder's name
// neither break the line nor reach the terminal.
std::string quoted(const std::filesystem::path& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "\"";
    const std::u8string text = path.u8string(); // as the system names it, in UTF-8 everywhere
    for (char8_t c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string notAProfile(const ProfileText& text) {
    return "is not a profile (line " + std::to_string(text.firstForeignLine()) +
           " is neither a setting nor a comment)";
}

} // namespace

OpenProfile::OpenProfile(std::filesystem::path path, const Reporter& reporter)
    : path_(std::move(path)), reporter_(reporter) {
    FileContents contents = readProfileFile(path_);
    ProfileText read = ProfileText::parse(contents.text);
    readAsProfile_ = read.isProfile();
    if (!readAsProfile_)
        unusable_ = notAProfile(read); // some other kind of file: nothing in it is a setting
    else if (contents.exists && !contents.readable && contents.text.empty())
        unusable_ = contents.refusal;
    else
        data_ = std::move(read);
    readText_ = std::move(contents.text);
}

std::optional<std::string> OpenProfile::query(std::string_view application, std::string_view key) {
    if (!unusable_.empty() && !unusableReported_) {
        unusableReported_ = true;
        reporter_(quoted(path_) + " " + unusable_ +
                  "; using the default settings and leaving the file alone");
    }
    return data_.value(application, key);
}

void OpenProfile::apply(ProfileText& data, const Change& change) {
    if (!change.key)
        data.removeApplication(change.application);
    else if (!change.value)
        data.removeKey(change.application, *change.key);
    else
        data.set(change.application, *change.key, *change.value);
}

void OpenProfile::write(std::string_view application, const char* key, const char* value) {
    Change change{std::string(application), std::nullopt, std::nullopt};
    if (key) change.key = key;
    if (key && value) change.value = value;
    apply(data_, change);
    changes_.push_back(std::move(change));
}

std::string OpenProfile::save(const FileContents& current, const ByteWriter& writer) const {
    if (!current.refusal.empty()) return current.refusal;
    std::string text;
    if (readAsProfile_ && current.text == readText_) {
        text = data_.text(); // unchanged since the opening: its changes are made already
    } else {
        ProfileText now = ProfileText::parse(current.text);
        if (!now.isProfile()) return notAProfile(now);
        for (const Change& change : changes_) apply(now, change);
        text = now.text();
    }
    if (current.inode && text == current.text) return {}; // the file holds these values already
    return replaceProfileFile(current, text, writer);
}

bool OpenProfile::flush(const ByteWriter& writer) {
    if (changes_.empty()) return true;
    std::string reason;
    {
        // The file as it is kept now, which another copy of the program may have changed.
        KeptFileSave kept(path_);
        reason = save(readProfileFile(path_), writer);
    }
    if (reason.empty()) return true;
    reporter_("settings not saved: " + quoted(path_) + " " + reason);
    return false;
}

ProfileRegistry::ProfileRegistry() : writer_(writeAllBytes), reporter_(reportToStandardError) {}

ProfileRegistry& ProfileRegistry::instance() {
    static ProfileRegistry registry;
    return registry;
}

HINI ProfileRegistry::open(PCSZ fileName) {
    if (!fileName || !*fileName) return NULLHANDLE;
    std::error_code error;
    // The platform's names are UTF-8; a path made from plain chars would be read in the
    // system's code page on Windows.
    const std::u8string name(reinterpret_cast<const char8_t*>(fileName));
    std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(name), error);
    if (error) return NULLHANDLE;
    if (std::filesystem::is_directory(path, error)) {
        reporter_(quoted(path) + " is a folder; the settings are neither read nor saved");
        return NULLHANDLE;
    }
    HINI handle = nextHandle_++;
    if (nextHandle_ == NULLHANDLE) nextHandle_ = 0x1000;
    profiles_[handle] = std::make_unique<OpenProfile>(path, reporter_);
    return handle;
}

OpenProfile* ProfileRegistry::find(HINI handle) {
    auto it = profiles_.find(handle);
    return it == profiles_.end() ? nullptr : it->second.get();
}

bool ProfileRegistry::close(HINI handle) {
    auto it = profiles_.find(handle);
    if (it == profiles_.end()) return false;
    bool written = it->second->flush(writer_);
    profiles_.erase(it);
    return written;
}

void ProfileRegistry::setWriterForTesting(ByteWriter writer) {
    writer_ = writer ? std::move(writer) : ByteWriter(writeAllBytes);
}

void ProfileRegistry::setReporterForTesting(Reporter reporter) {
    reporter_ = reporter ? std::move(reporter) : Reporter(reportToStandardError);
}

} // namespace pm::prf

using pm::prf::ProfileRegistry;

HINI PrfOpenProfile(HAB, PCSZ fileName) { return ProfileRegistry::instance().open(fileName); }

ULONG PrfQueryProfileString(HINI profile, PCSZ application, PCSZ key, PCSZ defaultValue,
                            PVOID buffer, ULONG bufferLength) {
    if (!buffer || bufferLength == 0) return 0;
    std::string value = defaultValue ? defaultValue : "";
    auto* open = ProfileRegistry::instance().find(profile);
    if (open && application && key)
        if (auto stored = open->query(application, key)) value = *stored;
    size_t length = std::min<size_t>(std::strlen(value.c_str()), bufferLength - 1);
    auto* out = static_cast<char*>(buffer);
    std::memcpy(out, value.data(), length);
    out[length] = '\0';
    return static_cast<ULONG>(length + 1);
}

BOOL PrfWriteProfileString(HINI profile, PCSZ application, PCSZ key, PCSZ value) {
    auto* open = ProfileRegistry::instance().find(profile);
    if (!open || !application) return FALSE;
    open->write(application, key, value);
    return TRUE;
}

BOOL PrfCloseProfile(HINI profile) {
    return ProfileRegistry::instance().close(profile) ? TRUE : FALSE;
}
