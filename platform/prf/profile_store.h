// Where a profile file is kept beyond the program's own files. On a desktop the file on disk is
// all there is; in a browser the file lives in memory and is kept in the page's storage, which
// another tab of the same site may have changed since this one read it.
#pragma once

#include <filesystem>

namespace pm::prf {

// Holds the kept copy of one profile file for the length of one save: on construction the file
// is brought up to date from where it is kept and other copies of the program are held off;
// on destruction the file, as the save left it, is kept there and they may save again. Neither
// step can stop the program: a store that fails or does not answer says so once and leaves the
// file as the program has it.
class KeptFileSave {
public:
    explicit KeptFileSave(const std::filesystem::path& file);
    ~KeptFileSave();
    KeptFileSave(const KeptFileSave&) = delete;
    KeptFileSave& operator=(const KeptFileSave&) = delete;

private:
    std::filesystem::path file_;
};

} // namespace pm::prf
