// The dialog manager's record of the dialogs that exist, kept beside the window manager's own
// window table and emptied whenever the platform is started afresh.
#include "dlg/dlg_state.h"

#include "win/window_manager.h"

#include <map>

namespace pm::dlg {

namespace {

class DialogTable {
public:
    DialogState* attach(HWND hwnd) {
        sync();
        if (!windowManager() || !windowManager()->find(hwnd)) return nullptr;
        DialogState& state = states_[hwnd];
        state = DialogState{};
        return &state;
    }

    DialogState* find(HWND hwnd) {
        sync();
        auto it = states_.find(hwnd);
        if (it == states_.end()) return nullptr;
        if (!windowManager()->find(hwnd)) {
            states_.erase(it); // the dialog window is gone
            return nullptr;
        }
        return &it->second;
    }

private:
    // Window handles are unique only within one run of the window manager.
    void sync() {
        if (windowManager() != owner_) {
            states_.clear();
            owner_ = windowManager();
        }
        if (!owner_) return;
        std::erase_if(states_, [&](const auto& entry) { return !owner_->find(entry.first); });
    }

    WindowManager* owner_ = nullptr;
    std::map<HWND, DialogState> states_;
};

DialogTable& table() {
    static DialogTable instance;
    return instance;
}

} // namespace

DialogState* attachDialogState(HWND hwnd) { return table().attach(hwnd); }

DialogState* dialogState(HWND hwnd) { return table().find(hwnd); }

PFNWP classProcedure(HWND dialog) {
    WindowManager* wm = windowManager();
    Window* w = wm ? wm->find(dialog) : nullptr;
    return (w && w->windowClass) ? w->windowClass->proc : nullptr;
}

} // namespace pm::dlg
