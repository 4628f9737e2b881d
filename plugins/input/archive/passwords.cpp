/*
 * Remembers passwords in a map guarded by a lock, and asks for new ones on the UI thread. Asking
 * neither looks in the map nor adds to it: callers look first, and store a password once it has
 * worked. The lock is not held while the dialog is open.
 */
#include "plugins/input/archive/passwords.h"

#include "common/core/critsec.h"
#include "common/core/text.h"
#include "plugins/input/archive/archive_dialogs.h"
#include "plugins/input/archive/ui_thread.h"

#include <map>
#include <memory>

namespace {

critsec lock;
std::map<std::wstring, std::wstring> passwords; // by the archive's path in lower case

} // namespace

std::optional<std::wstring> known_password(const std::wstring& archive) {
    auto_sync guard(lock);
    auto found = passwords.find(lower_case(archive));
    return found == passwords.end() ? std::nullopt : std::optional(found->second);
}

void remember_password(const std::wstring& archive, const std::wstring& password) {
    auto_sync guard(lock);
    passwords[lower_case(archive)] = password;
}

std::optional<std::wstring> ask_password(const std::wstring& archive) {
    // Shared, because at exit the dialog may outlast this call.
    auto answer = std::make_shared<std::optional<std::wstring>>();
    // The job captures copies, so it does not depend on this call's locals.
    bool answered = ui_thread::run([answer, archive] { *answer = password_dialog(archive).ask(); });
    return answered ? *answer : std::nullopt;
}
