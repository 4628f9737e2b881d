/*
 * Builds RAR and ZIP archives from files on disk. `rar_of` hands its arguments to an embedded
 * Python script that writes the blocks itself, while `zip_of` uses the shared fixture, or the
 * `zip` tool when there is a password.
 */
#include "tests/plugins/input/archive/archive_fixtures.h"

#include "common/core/text.h"
#include "tests/kit/files.h"

namespace {

// `number` writes seven bits at a time, lowest first, with the top bit set while more follow: 300
// becomes AC 02. A header's checksum covers its length as well as its body. With a password the
// data is padded to 16 bytes and encrypted, while the header keeps the true size and checksum. The
// salt and vector are fixed, so equal input gives equal archives.
const char* const rar_packer = R"(
import hashlib, struct, subprocess, zlib
target, password, flaw, *members = sys.argv[1:]

def number(value):
    return bytes([value]) if value < 128 else bytes([value & 127 | 128]) + number(value >> 7)
def sized(data):
    return number(len(data)) + data
def checksum(data):
    return struct.pack('<I', zlib.crc32(data))
def header(body):
    return checksum(sized(body)) + sized(body)

def encrypted(data):
    salt, vector, log_rounds = b's' * 16, b'v' * 16, 4
    key = hashlib.pbkdf2_hmac('sha256', password.encode(), salt, 1 << log_rounds)
    command = ['openssl', 'enc', '-aes-256-cbc', '-nopad', '-K', key.hex(), '-iv', vector.hex()]
    packed = subprocess.check_output(command, input=data + bytes(-len(data) % 16))
    return packed, sized(bytes([1, 0, 0, log_rounds]) + salt + vector)

def member(name, data):
    packed, extra = encrypted(data) if password else (data, b'')
    flags = 3 | (16 if flaw == 'split' else 0)
    size = 1 << 40 if flaw == 'huge' else len(data)
    numbers = b''.join(map(number, [2, flags, len(extra), len(packed), 4, size, 32]))
    return header(numbers + checksum(data) + b'\0\0' + sized(name.encode()) + extra) + packed

is_volume = flaw == 'split'
with open(target, 'wb') as archive:
    archive.write(b'Rar!\x1a\x07\x01\x00' + header(bytes([1, 0, is_volume])))
    for name, file in zip(members[::2], members[1::2]):
        archive.write(member(name, open(file, 'rb').read()))
    archive.write(header(bytes([5, 0, is_volume])))
)";

} // namespace

std::wstring rar_of(const archive_members& members, const char* password, const char* flaw) {
    std::wstring archive = kit::unique_temp_path(L"rar");
    // The script takes target, password and flaw first and then names and files in turn, which it
    // pairs again by even and odd positions.
    kit::command arguments{archive, password, flaw};
    for (const auto& [name, file] : members)
        arguments = arguments + kit::command{to_utf8(name), file};
    kit::python(rar_packer, arguments);
    return archive;
}

std::wstring zip_of(const archive_members& members, const char* password) {
    if (!*password)
        return kit::fixtures::zip(members);
    std::wstring archive = kit::unique_temp_path(L"zip");
    // Each run adds one member to the same archive. `-j` stores the bare file name, so the file is
    // first copied to a temporary one that bears the member's name.
    for (const auto& [name, file] : members)
        kit::output_of(
            {"zip", "-j", "-P", password, archive, kit::temp_file(L"packed\\" + name, kit::read_file(file))});
    return archive;
}
