/*
 * Feeds PCM to an output, waits until it has drained, and keeps the test ASIO driver registered
 * for as long as an asio_driver_registration lives. Failures and timeouts become exceptions, which
 * end the test at that point. Both forms of write_all() meet in the one that takes raw bytes,
 * which sends them block by block.
 */
#include "tests/plugins/output/support.h"

#include "tests/kit/files.h"
#include "tests/kit/wait.h"

#include <stdexcept>

namespace {

// Must equal test_asio_driver_id, the one id that the driver's QueryInterface() accepts.
const std::wstring driver_id = L"{6B0D3A52-91C4-4E0F-8E57-2F1C7A9D40B3}";
const std::wstring class_key = L"software\\classes\\clsid\\" + driver_id;

void set_machine_value(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    // The size is in bytes and counts the terminator: "Apartment" takes (9 + 1) * 2 = 20.
    if (RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), name, REG_SZ, value.c_str(), (value.size() + 1) * 2))
        throw std::runtime_error("cannot write to the registry");
}

} // namespace

void write_all(output& target, const audio_format& format, std::string_view pcm) {
    const size_t block = 4096 * format.frame_size();
    // Returns false when the output takes nothing, so that wait_until() tries again. After a
    // partial write, pcm moves on by just the bytes taken.
    auto write_block = [&] {
        const int taken = target.write(&format, pcm.data(), int(std::min(pcm.size(), block)));
        if (taken < 0)
            throw std::runtime_error("the output failed");
        pcm.remove_prefix(taken);
        return taken > 0;
    };
    // Each block gets a wait of its own, so the time limit applies to a stall and not to the
    // length of the sound.
    while (!pcm.empty())
        if (!kit::wait_until(write_block))
            throw std::runtime_error("the output takes nothing");
}

void write_all(output& target, const kit::sound& sound, int bits) {
    write_all(target, audio_format(sound.channels, sound.rate, bits), kit::to_pcm(sound, bits));
}

void drain(output& target) {
    if (!kit::wait_until([&] { return target.is_drained(); }))
        throw std::runtime_error("the output does not drain");
}

std::string to_float_pcm(const kit::sound& sound) {
    const std::vector<float> samples(sound.samples.begin(), sound.samples.end());
    return {reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(float)};
}

asio_driver_registration::asio_driver_registration() {
    set_machine_value(L"software\\asio\\A removed driver", L"clsid", L"{6B0D3A52-91C4-4E0F-8E57-000000000000}");
    set_machine_value(L"software\\asio\\시험 드라이버", L"clsid", driver_id);
    // The unnamed value of InprocServer32 is where COM looks for the path of the DLL.
    set_machine_value(class_key + L"\\InprocServer32", nullptr, kit::program_path(L"test_asio_driver.dll"));
    set_machine_value(class_key + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
}

asio_driver_registration::~asio_driver_registration() {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"software\\asio");
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, class_key.c_str());
}
