/*
 * Stands in for the drive functions that vumo_in_cdda.dll imports and serves them from disc images
 * in memory. install keeps the drives and puts the replacements in; create_file then hands out a
 * handle for a drive letter, and device_io_control finds the drive by that handle and passes the
 * command to read_toc or read_cd. Names and handles that are not a drive's go on to the system's
 * functions.
 */
#include "tests/plugins/input/cdda/fake_drive.h"

#include "tests/kit/imports.h"

#include <windows.h>
#include <winioctl.h>

#include <ntddscsi.h>

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <map>
#include <random>
#include <stdexcept>

namespace fake_cd {
namespace {

std::vector<drive> installed;
// The upper-case drive letter behind each handle. The drive is looked up by it on each command, so
// a command meets the drive as it is then.
std::map<HANDLE, wchar_t> open_devices;
std::mt19937 jitter_source(7);

// Taken in this module, whose imports are not the ones replaced, so a call through them reaches
// the system and does not come back here.
decltype(&CreateFileW) real_create_file = CreateFileW;
decltype(&DeviceIoControl) real_device_io_control = DeviceIoControl;

drive* drive_of(wchar_t letter) {
    for (drive& candidate : installed)
        if (candidate.letter == std::towupper(letter))
            return &candidate;
    return nullptr;
}

DWORD WINAPI get_logical_drives() {
    DWORD letters = GetLogicalDrives();
    // Bit 0 is A:, so E: sets 1 << 4, which is 0x10.
    for (const drive& each : installed)
        letters |= 1u << (std::towupper(each.letter) - L'A');
    return letters;
}

UINT WINAPI get_drive_type(LPCWSTR root) {
    return root && drive_of(root[0]) ? DRIVE_CDROM : DRIVE_FIXED;
}

BOOL WINAPI get_volume_information(LPCWSTR root, LPWSTR label, DWORD label_size, LPDWORD serial, LPDWORD name_length,
                                   LPDWORD flags, LPWSTR file_system, DWORD file_system_size) {
    drive* found = root ? drive_of(root[0]) : nullptr;
    if (!found || !found->has_disc) {
        SetLastError(ERROR_NOT_READY);
        return FALSE;
    }
    if (label && label_size)
        lstrcpynW(label, found->inserted.label.c_str(), int(label_size));
    if (serial)
        *serial = 0x1234;
    if (name_length)
        *name_length = 110;
    if (flags)
        *flags = 0;
    if (file_system && file_system_size)
        lstrcpynW(file_system, L"CDFS", int(file_system_size));
    return TRUE;
}

HANDLE WINAPI create_file(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD creation,
                          DWORD flags, HANDLE model) {
    // Only the bare six-character device name is taken for a drive. A letter that is not installed
    // is refused here and never reaches the system's own drives.
    if (name && std::wcslen(name) == 6 && std::wcsncmp(name, L"\\\\.\\", 4) == 0 && name[5] == L':') {
        if (!drive_of(name[4]))
            return SetLastError(ERROR_FILE_NOT_FOUND), INVALID_HANDLE_VALUE;
        // An event is a real kernel handle, so its value is unique while it is open and
        // CloseHandle works on it.
        HANDLE device = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        open_devices[device] = wchar_t(std::towupper(name[4]));
        return device;
    }
    return real_create_file(name, access, share, security, creation, flags, model);
}

std::uint32_t u32_be(const UCHAR* p) {
    return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

void put_u32_be(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = std::uint8_t(value >> (24 - 8 * i));
}

bool read_toc(drive& target, const UCHAR* cdb, std::uint8_t* data, ULONG size) {
    const int format = cdb[2] & 0x0F;
    const ULONG allocation = ULONG(cdb[7]) << 8 | cdb[8];
    if (!target.has_disc || allocation > size)
        return false;
    std::string reply(4, '\0');
    if (format == 0) {
        // Only addresses in sectors are answered, not in minutes and seconds, and only a list that
        // begins with track 1.
        if ((cdb[1] & 0x02) || cdb[6] != 1)
            return false;
        for (const toc_track& track : target.inserted.tracks) {
            std::uint8_t descriptor[8] = {0, std::uint8_t(0x10 | (track.data ? 0x04 : 0x00)), track.number};
            put_u32_be(descriptor + 4, std::uint32_t(track.start));
            reply.append(reinterpret_cast<char*>(descriptor), 8);
        }
        reply[2] = char(target.inserted.tracks.front().number);
        // The lead-out comes last, so the last track is the entry before it; the image needs at
        // least one track.
        reply[3] = char(target.inserted.tracks[target.inserted.tracks.size() - 2].number);
    } else if (format == 5) {
        if (target.inserted.cd_text.empty())
            return false;
        reply += target.inserted.cd_text;
    } else {
        return false;
    }
    // The length leaves out its own two bytes: three tracks and the lead-out make 4 + 4 * 8 = 36
    // bytes, and the field says 34. It stays the full length even when the allocation cuts the
    // copy short.
    const std::size_t length = reply.size() - 2;
    reply[0] = char(length >> 8);
    reply[1] = char(length);
    std::memcpy(data, reply.data(), std::min<std::size_t>(reply.size(), allocation));
    return true;
}

bool read_cd(drive& target, const UCHAR* cdb, std::uint8_t* data, ULONG size) {
    const std::int32_t first = std::int32_t(u32_be(cdb + 2));
    const int count = cdb[6] << 16 | cdb[7] << 8 | cdb[8];
    if (!target.has_disc || cdb[1] != 0x04 || cdb[9] != 0x10 || ULONG(count) * sector_bytes > size || count <= 0)
        return false;
    // Counted before the failures below, so a read that is made to fail counts too, though it
    // leaves last_read_end as it was.
    ++target.read_commands;
    if (target.failing_reads > 0)
        return --target.failing_reads, false;
    if (target.bad_sector >= first && target.bad_sector < first + count)
        return false;
    std::int64_t from = std::int64_t(first) * sector_bytes;
    // Reading on from the previous end is exact; going back is what shifts. After sectors 0 to 26
    // the end is 27, so a read from 24 may be off and one from 27 is not. Shifting by whole
    // four-byte frames keeps samples and channels aligned.
    if (target.jitter_frames > 0 && target.last_read_end >= 0 && first < target.last_read_end) {
        std::uniform_int_distribution<int> frames(-target.jitter_frames, target.jitter_frames);
        from += 4 * frames(jitter_source);
    }
    target.last_read_end = first + count;
    const std::string& audio = target.inserted.audio;
    for (std::int64_t i = 0; i < std::int64_t(count) * sector_bytes; ++i) {
        // Bytes before the image or past its end read as silence, also where a shift leads there.
        const std::int64_t at = from + i;
        data[i] = at >= 0 && at < std::int64_t(audio.size()) ? std::uint8_t(audio[std::size_t(at)]) : 0;
    }
    return true;
}

BOOL WINAPI device_io_control(HANDLE device, DWORD code, LPVOID in, DWORD in_size, LPVOID out, DWORD out_size,
                              LPDWORD returned, LPOVERLAPPED overlapped) {
    const auto open = open_devices.find(device);
    if (open == open_devices.end())
        return real_device_io_control(device, code, in, in_size, out, out_size, returned, overlapped);
    drive* target = drive_of(open->second);
    if (code != IOCTL_SCSI_PASS_THROUGH_DIRECT || in_size < sizeof(SCSI_PASS_THROUGH_DIRECT) || !target)
        return SetLastError(ERROR_INVALID_FUNCTION), FALSE;
    auto* request = static_cast<SCSI_PASS_THROUGH_DIRECT*>(in);
    auto* data = static_cast<std::uint8_t*>(request->DataBuffer);
    const UCHAR* cdb = request->Cdb;
    bool done = false;
    if (request->DataIn == SCSI_IOCTL_DATA_IN && request->Length == sizeof(SCSI_PASS_THROUGH_DIRECT)) {
        if (cdb[0] == 0x43 && request->CdbLength == 10)
            done = read_toc(*target, cdb, data, request->DataTransferLength);
        else if (cdb[0] == 0xBE && request->CdbLength == 12)
            done = read_cd(*target, cdb, data, request->DataTransferLength);
    }
    // A refused command is still a call that worked: the function returns TRUE, and the failure
    // shows only in ScsiStatus, where 2 is CHECK CONDITION.
    request->ScsiStatus = done ? 0 : 2;
    if (returned)
        *returned = sizeof(SCSI_PASS_THROUGH_DIRECT);
    return TRUE;
}

std::string noise(std::size_t bytes, unsigned seed) {
    std::mt19937 generator(seed);
    std::string samples(bytes, '\0');
    for (char& byte : samples)
        byte = char(generator());
    return samples;
}

} // namespace

void install(std::vector<drive> drives) {
    installed = std::move(drives);
    open_devices.clear();
    // A library that was loaded again has its own table of imports; one that stayed has ours in it already.
    const std::pair<const char*, void*> replacements[] = {
        {"GetLogicalDrives", reinterpret_cast<void*>(get_logical_drives)},
        {"GetDriveTypeW", reinterpret_cast<void*>(get_drive_type)},
        {"GetVolumeInformationW", reinterpret_cast<void*>(get_volume_information)},
        {"CreateFileW", reinterpret_cast<void*>(create_file)},
        {"DeviceIoControl", reinterpret_cast<void*>(device_io_control)},
    };
    for (const auto& [name, replacement] : replacements) {
        // Each import is tried by itself, so one that throws does not keep the others from being
        // replaced.
        try {
            kit::replace_import(L"vumo_in_cdda.dll", L"kernel32.dll", name, replacement);
        } catch (const std::runtime_error&) {
        }
    }
}

// This is the live list: a change made through it, such as another disc, shows in the next
// command.
std::vector<drive>& drives() {
    return installed;
}

disc make_disc(const std::vector<double>& seconds_per_track, const std::vector<bool>& data, int first_track,
               int gap_sectors) {
    disc image;
    std::int32_t sector = 0;
    for (std::size_t i = 0; i < seconds_per_track.size(); ++i) {
        const bool is_data = i < data.size() && data[i];
        if (is_data)
            sector += gap_sectors;
        image.tracks.push_back({std::uint8_t(first_track + i), sector, is_data});
        // A second is 75 sectors and a fraction of a sector is cut: 0.5 gives 37. Two tracks of
        // 1.0 start at 0 and 75, with the lead-out at 150. A data track takes its length from its
        // seconds as well, after the gap added above.
        sector += std::int32_t(seconds_per_track[i] * 75);
    }
    image.tracks.push_back({lead_out, sector});
    image.audio = noise(std::size_t(sector) * sector_bytes, 11);
    return image;
}

std::string sectors_of(const disc& image, std::int32_t first, std::int32_t last) {
    return image.audio.substr(std::size_t(first) * sector_bytes, std::size_t(last - first + 1) * sector_bytes);
}

std::string cd_text_pack(std::uint8_t type, std::uint8_t track, std::string_view text, int block) {
    std::string pack(18, '\0');
    pack[0] = char(type);
    pack[1] = char(track);
    // The block number sits in the upper half of the byte, so block 1 gives 0x10. Bytes 2, 16 and
    // 17 stay zero, and text past 12 bytes is dropped.
    pack[3] = char(block << 4);
    std::memcpy(pack.data() + 4, text.data(), std::min<std::size_t>(text.size(), 12));
    return pack;
}

} // namespace fake_cd
