// The machine's own kernel-streaming filters: listed through the setup interface, opened as files, and driven with
// the streaming device controls on handles opened for overlapped input and output.
#include "common/core/handles.h"
#include "session/kernel_streaming/ks_system.h"

#include <setupapi.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>

namespace {

constexpr GUID audio_category{STATIC_KSCATEGORY_AUDIO};
constexpr GUID capture_category{STATIC_KSCATEGORY_CAPTURE};
constexpr GUID render_category{STATIC_KSCATEGORY_RENDER};
constexpr GUID pin_properties{STATIC_KSPROPSETID_Pin};
constexpr GUID connection_properties{STATIC_KSPROPSETID_Connection};

using create_pin_function = DWORD WINAPI(HANDLE, KSPIN_CONNECT*, ACCESS_MASK, HANDLE*);

// The system's pin creation, looked up when first needed; null where the system has none.
create_pin_function* system_create_pin() {
    static create_pin_function* const found = [] {
        wchar_t folder[MAX_PATH];
        const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
        if (length == 0 || length >= MAX_PATH)
            return static_cast<create_pin_function*>(nullptr);
        HMODULE library = LoadLibraryW((std::wstring(folder) + L"\\ksuser.dll").c_str());
        auto* entry = library ? reinterpret_cast<void*>(GetProcAddress(library, "KsCreatePin")) : nullptr;
        return reinterpret_cast<create_pin_function*>(entry);
    }();
    return found;
}

struct device_list_closer {
    void operator()(HDEVINFO list) const { SetupDiDestroyDeviceInfoList(list); }
};

// A control on a handle opened for overlapped use, waited for. The bytes that came back, or -1.
long long control(HANDLE object, DWORD code, void* in, DWORD in_size, void* out, DWORD out_size) {
    unique_handle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!done)
        return -1;
    OVERLAPPED overlapped{};
    overlapped.hEvent = done.get();
    DWORD returned = 0;
    if (!DeviceIoControl(object, code, in, in_size, out, out_size, &returned, &overlapped)) {
        if (GetLastError() != ERROR_IO_PENDING || !GetOverlappedResult(object, &overlapped, &returned, TRUE))
            return -1;
    }
    return returned;
}

class windows_ks_system final : public ks_system {
public:
    std::vector<std::wstring> filters(ks_category category) override {
        const GUID& wanted = category == ks_category::capture ? capture_category : render_category;
        std::vector<std::wstring> paths;
        HDEVINFO list = SetupDiGetClassDevsW(&audio_category, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
        if (list == INVALID_HANDLE_VALUE)
            return paths;
        handle_owner<HDEVINFO, device_list_closer> owner(list);
        for (DWORD index = 0;; ++index) {
            SP_DEVICE_INTERFACE_DATA interface { .cbSize = sizeof(SP_DEVICE_INTERFACE_DATA) };
            if (!SetupDiEnumDeviceInterfaces(list, nullptr, &audio_category, index, &interface))
                break;
            SP_DEVICE_INTERFACE_DATA alias{.cbSize = sizeof(SP_DEVICE_INTERFACE_DATA)};
            if (!SetupDiGetDeviceInterfaceAlias(list, &interface, &wanted, &alias) || !(alias.Flags & SPINT_ACTIVE))
                continue;
            DWORD size = 0;
            SetupDiGetDeviceInterfaceDetailW(list, &interface, nullptr, 0, &size, nullptr);
            if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W))
                continue;
            std::vector<std::byte> detail_bytes(size);
            auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(detail_bytes.data());
            detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
            if (SetupDiGetDeviceInterfaceDetailW(list, &interface, detail, size, nullptr, nullptr))
                paths.emplace_back(detail->DevicePath);
        }
        return paths;
    }

    HANDLE open_filter(const std::wstring& path) override {
        HANDLE filter = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
        return filter == INVALID_HANDLE_VALUE ? nullptr : filter;
    }

    std::vector<std::byte> pin_property(HANDLE filter, ULONG pin, ULONG property) override {
        KSP_PIN request{};
        request.Property.Set = pin_properties;
        request.Property.Id = property;
        request.Property.Flags = KSPROPERTY_TYPE_GET;
        request.PinId = pin;
        std::vector<std::byte> value(1024);
        const long long got =
            control(filter, IOCTL_KS_PROPERTY, &request, sizeof request, value.data(), DWORD(value.size()));
        value.resize(got > 0 ? size_t(got) : 0);
        return value;
    }

    HANDLE create_pin(HANDLE filter, std::span<const std::byte> connection) override {
        create_pin_function* create = system_create_pin();
        if (!create)
            return nullptr;
        std::vector<std::byte> request(connection.begin(), connection.end());
        HANDLE pin = nullptr;
        if (create(filter, reinterpret_cast<KSPIN_CONNECT*>(request.data()), GENERIC_READ | GENERIC_WRITE, &pin) !=
                ERROR_SUCCESS ||
            pin == INVALID_HANDLE_VALUE)
            return nullptr;
        return pin;
    }

    bool set_state(HANDLE pin, KSSTATE state) override {
        KSPROPERTY request{};
        request.Set = connection_properties;
        request.Id = KSPROPERTY_CONNECTION_STATE;
        request.Flags = KSPROPERTY_TYPE_SET;
        return control(pin, IOCTL_KS_PROPERTY, &request, sizeof request, &state, sizeof state) >= 0;
    }

    bool read_packet(HANDLE pin, ks_packet& packet) override { return submit(pin, IOCTL_KS_READ_STREAM, packet); }
    bool write_packet(HANDLE pin, ks_packet& packet) override { return submit(pin, IOCTL_KS_WRITE_STREAM, packet); }

    void close(HANDLE object) override {
        std::set<ks_packet*> held;
        {
            std::lock_guard hold(lock_);
            if (const auto found = submitted_.find(object); found != submitted_.end()) {
                held = std::move(found->second);
                submitted_.erase(found);
            }
        }
        // The driver writes into a packet until it completes it, so none is freed before.
        if (!held.empty())
            CancelIoEx(object, nullptr);
        for (ks_packet* packet : held) {
            DWORD ignored = 0;
            GetOverlappedResult(object, &packet->overlapped, &ignored, TRUE);
        }
        CloseHandle(object);
    }

private:
    bool submit(HANDLE pin, DWORD code, ks_packet& packet) {
        HANDLE event = packet.overlapped.hEvent;
        packet.overlapped = OVERLAPPED{};
        packet.overlapped.hEvent = event;
        if (!DeviceIoControl(pin, code, nullptr, 0, &packet.header, packet.header.Size, nullptr, &packet.overlapped) &&
            GetLastError() != ERROR_IO_PENDING)
            return false;
        std::lock_guard hold(lock_);
        submitted_[pin].insert(&packet);
        return true;
    }

    std::mutex lock_;
    std::map<HANDLE, std::set<ks_packet*>> submitted_;
};

std::atomic<ks_system*> stand_in_system = nullptr;

} // namespace

ks_system& ks_platform() {
    static windows_ks_system machine;
    ks_system* stand_in = stand_in_system;
    return stand_in ? *stand_in : machine;
}

void use_ks_platform(ks_system* stand_in) {
    stand_in_system = stand_in;
}
