/*
 * Builds MMC command blocks and sends them to a drive through the SCSI pass-through. read_toc and
 * read_audio fill in the command bytes; send opens the drive when needed, passes the command on
 * and checks the outcome.
 */
#include "plugins/input/cdda/mmc_device.h"

#include <winioctl.h>

#include <ntddscsi.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

namespace {

constexpr std::uint8_t read_toc_command = 0x43;
constexpr std::uint8_t read_cd_command = 0xBE;
constexpr std::uint8_t cdda_sector_type = 1 << 2;
constexpr std::uint8_t user_data_only = 0x10;
constexpr ULONG timeout_seconds = 20;

// The request and the sense bytes that the drive may give back, in one buffer as the pass-through wants them.
struct pass_through_request {
    SCSI_PASS_THROUGH_DIRECT header;
    ULONG filler;
    std::array<UCHAR, 32> sense;
};

// MMC fields are big-endian: 0x00012345 is stored as 00 01 23 45.
void put_u32_be(std::uint8_t* at, std::uint32_t value) {
    at[0] = std::uint8_t(value >> 24);
    at[1] = std::uint8_t(value >> 16);
    at[2] = std::uint8_t(value >> 8);
    at[3] = std::uint8_t(value);
}

} // namespace

mmc_device::mmc_device(wchar_t letter) : letter_(letter) {}

bool mmc_device::open() {
    // The drive is opened by the first command, and its handle is kept for later ones.
    if (device_)
        return true;
    const std::wstring name = std::wstring(L"\\\\.\\") + letter_ + L":";
    device_.reset(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr));
    return bool(device_);
}

bool mmc_device::send(std::span<const std::uint8_t> command, std::span<std::uint8_t> data) {
    // The command is copied into the fixed Cdb array below, so a longer one has to be refused.
    if (!open() || command.size() > sizeof(SCSI_PASS_THROUGH_DIRECT::Cdb))
        return false;
    pass_through_request request{};
    request.header.Length = sizeof request.header;
    request.header.CdbLength = UCHAR(command.size());
    request.header.DataIn = SCSI_IOCTL_DATA_IN;
    request.header.DataTransferLength = ULONG(data.size());
    request.header.DataBuffer = data.data();
    request.header.TimeOutValue = timeout_seconds;
    request.header.SenseInfoLength = UCHAR(request.sense.size());
    request.header.SenseInfoOffset = ULONG(offsetof(pass_through_request, sense));
    std::copy(command.begin(), command.end(), request.header.Cdb);
    DWORD returned = 0;
    // The request is also the output buffer, which brings the drive's status back. The call can
    // succeed though the drive refused the command, so ScsiStatus must be 0 too.
    return DeviceIoControl(device_.get(), IOCTL_SCSI_PASS_THROUGH_DIRECT, &request, sizeof request, &request,
                           sizeof request, &returned, nullptr) &&
           request.header.ScsiStatus == 0;
}

int mmc_device::read_toc(int format, std::span<std::uint8_t> reply) {
    // The command has 16 bits for the reply's length.
    const auto length = std::uint16_t(std::min<std::size_t>(reply.size(), 0xFFFF));
    const std::uint8_t command[10] = {
        read_toc_command,     0, std::uint8_t(format), 0, 0, 0, std::uint8_t(format == 0), std::uint8_t(length >> 8),
        std::uint8_t(length), 0};
    std::fill(reply.begin(), reply.end(), 0);
    if (reply.size() < 4 || !send(command, reply.first(length)))
        return -1;
    // The first two bytes count what follows them, hence the 2. A count of 26 gives 28 bytes: a
    // 4-byte header and three 8-byte descriptors, for two tracks and the lead-out. The result is
    // capped at the buffer's length.
    return std::min<int>(2 + (reply[0] << 8 | reply[1]), length);
}

bool mmc_device::read_audio(std::int32_t first_sector, int count, std::uint8_t* data) {
    std::uint8_t command[12] = {read_cd_command, cdda_sector_type};
    put_u32_be(command + 2, std::uint32_t(first_sector));
    // The count takes three bytes, high one first: 300 becomes 00 01 2C.
    command[6] = std::uint8_t(count >> 16);
    command[7] = std::uint8_t(count >> 8);
    command[8] = std::uint8_t(count);
    command[9] = user_data_only;
    // The test for a positive count comes first, so a negative one is not turned into a huge size.
    return count > 0 && send(command, {data, std::size_t(count) * sector_bytes});
}
