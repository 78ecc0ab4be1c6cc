// Profile files in a browser: the page's storage (profile_store.js) holds the kept copy, and a
// save waits for it, within the page's own time limits, before and after.
#include "prf/profile_store.h"

#include <emscripten.h>

EM_ASYNC_JS(void, zarp2_store_begin_save, (const char* path),
            { await Module.zarp2Storage.beginSave(UTF8ToString(path)); });

EM_ASYNC_JS(void, zarp2_store_finish_save, (const char* path),
            { await Module.zarp2Storage.finishSave(UTF8ToString(path)); });

namespace pm::prf {

KeptFileSave::KeptFileSave(const std::filesystem::path& file) : file_(file) {
    zarp2_store_begin_save(file_.c_str());
}

KeptFileSave::~KeptFileSave() { zarp2_store_finish_save(file_.c_str()); }

} // namespace pm::prf
