// The profile calls of the platform API over the registry of open profiles.
#include "prf/profile_registry.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace pm::prf {

OpenProfile::OpenProfile(std::filesystem::path path) : path_(std::move(path))
{
    data_ = parseIni(readProfileFile(path_).text);
}

std::optional<std::string> OpenProfile::query(std::string_view application,
                                              std::string_view key) const
{
    return data_.value(application, key);
}

void OpenProfile::apply(IniData& data, const Change& change)
{
    if (!change.key)
        data.removeApplication(change.application);
    else if (!change.value)
        data.removeKey(change.application, *change.key);
    else
        data.set(change.application, *change.key, *change.value);
}

void OpenProfile::write(std::string_view application, const char* key, const char* value)
{
    Change change{std::string(application), std::nullopt, std::nullopt};
    if (key)
        change.key = key;
    if (key && value)
        change.value = value;
    apply(data_, change);
    changes_.push_back(std::move(change));
}

bool OpenProfile::flush(const ByteWriter& writer) const
{
    if (changes_.empty())
        return true;
    FileContents current = readProfileFile(path_);
    if (current.exists && !current.readable)
        return false;
    IniData data = parseIni(current.text);
    for (const Change& change : changes_)
        apply(data, change);
    return replaceFileAtomically(path_, formatIni(data), writer);
}

ProfileRegistry::ProfileRegistry() : writer_(writeAllBytes) {}

ProfileRegistry& ProfileRegistry::instance()
{
    static ProfileRegistry registry;
    return registry;
}

HINI ProfileRegistry::open(PCSZ fileName)
{
    if (!fileName || !*fileName)
        return NULLHANDLE;
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(fileName, error);
    if (error || std::filesystem::is_directory(path, error))
        return NULLHANDLE;
    HINI handle = nextHandle_++;
    if (nextHandle_ == NULLHANDLE)
        nextHandle_ = 0x1000;
    profiles_[handle] = std::make_unique<OpenProfile>(path);
    return handle;
}

OpenProfile* ProfileRegistry::find(HINI handle)
{
    auto it = profiles_.find(handle);
    return it == profiles_.end() ? nullptr : it->second.get();
}

bool ProfileRegistry::close(HINI handle)
{
    auto it = profiles_.find(handle);
    if (it == profiles_.end())
        return false;
    bool written = it->second->flush(writer_);
    profiles_.erase(it);
    return written;
}

void ProfileRegistry::setWriterForTesting(ByteWriter writer)
{
    writer_ = writer ? std::move(writer) : ByteWriter(writeAllBytes);
}

} // namespace pm::prf

using pm::prf::ProfileRegistry;

HINI PrfOpenProfile(HAB, PCSZ fileName)
{
    return ProfileRegistry::instance().open(fileName);
}

ULONG PrfQueryProfileString(HINI profile, PCSZ application, PCSZ key, PCSZ defaultValue,
                            PVOID buffer, ULONG bufferLength)
{
    if (!buffer || bufferLength == 0)
        return 0;
    std::string value = defaultValue ? defaultValue : "";
    auto* open = ProfileRegistry::instance().find(profile);
    if (open && application && key)
        if (auto stored = open->query(application, key))
            value = *stored;
    size_t length = std::min<size_t>(std::strlen(value.c_str()), bufferLength - 1);
    auto* out = static_cast<char*>(buffer);
    std::memcpy(out, value.data(), length);
    out[length] = '\0';
    return static_cast<ULONG>(length + 1);
}

BOOL PrfWriteProfileString(HINI profile, PCSZ application, PCSZ key, PCSZ value)
{
    auto* open = ProfileRegistry::instance().find(profile);
    if (!open || !application)
        return FALSE;
    open->write(application, key, value);
    return TRUE;
}

BOOL PrfCloseProfile(HINI profile)
{
    return ProfileRegistry::instance().close(profile) ? TRUE : FALSE;
}
