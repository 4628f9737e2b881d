/*
 * Names a mutex after the program folder and holds it for as long as the player lives.
 */
#include "host/single_instance.h"

#include "common/core/paths.h"
#include "common/core/text.h"

std::wstring installation_name() {
    // The short form is the same however the shortcut spelled the folder.
    std::wstring folder = program_folder();
    std::wstring short_form(GetShortPathNameW(folder.c_str(), nullptr, 0), L'\0');
    // The first call's size counts the null, the second's does not; a failure leaves zero, and the
    // long name is hashed.
    short_form.resize(GetShortPathNameW(folder.c_str(), short_form.data(), DWORD(short_form.size())));
    std::size_t hash = std::hash<std::wstring>{}(lower_case(short_form.empty() ? folder : short_form));
    return format_wide(L"VuMo Player %08X", unsigned(hash));
}

single_instance::single_instance() : mutex_(CreateMutexW(nullptr, false, installation_name().c_str())) {}

single_instance::~single_instance() {
    if (owned_)
        ReleaseMutex(mutex_.get());
}

bool single_instance::acquire(DWORD wait_ms) {
    DWORD result = WaitForSingleObject(mutex_.get(), wait_ms);
    // An abandoned mutex is owned too: its last holder ended without releasing it.
    owned_ = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    return owned_;
}
