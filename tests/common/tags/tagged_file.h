// What the tests of tags share: a container on a real file, and mutagen as writer and judge.
#pragma once

#include "common/core/core.h"
#include "common/tags/vumo_tag.h"
#include "contracts/stream.h"
#include "tests/kit/files.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"

#include <gmock/gmock.h>

#include <map>

using field_map = std::map<std::string, std::string>;

// The helpers open the file anew for each step and let go of it on return, so a later step sees
// what reached the disk and not what a tag object remembers.
class file_test : public testing::Test {
protected:
    static component_ptr<stream> open(const std::wstring& path) {
        auto file = core::create_stream(path.c_str(), false);
        // Throwing ends the test with the path in the message, before a helper uses a null stream.
        if (!file)
            throw std::runtime_error("cannot open " + kit::linux_path(path));
        return file;
    }

    // The fields that are not empty.
    static field_map read(const std::wstring& path) {
        auto file = open(path);
        vumo_tag tag;
        // The result is ignored on purpose of the map: a file without tags simply reads as empty.
        tag.set_stream(file.get());
        field_map fields;
        for (const char* name :
             {"TITLE", "ARTIST", "ALBUM", "YEAR", "COMMENT", "LYRICS", "TRACK", "GENRE", "replaygain_track_gain",
              "replaygain_track_peak", "replaygain_album_gain", "replaygain_album_peak"})
            if (*tag.get_field(name))
                fields[name] = tag.get_field(name);
        return fields;
    }

    // Changes are laid over the fields already in the file, so those not named are kept. An empty
    // value drops its field. The result is that of update().
    static bool edit(const std::wstring& path, int mode, const field_map& changes) {
        auto file = open(path);
        vumo_tag tag;
        tag.set_stream(file.get());
        for (const auto& [name, value] : changes)
            tag.set_field(name.c_str(), value.c_str());
        return tag.update(mode);
    }

    // True only if the stream was accepted and the removal succeeded.
    static bool remove(const std::wstring& path) {
        auto file = open(path);
        vumo_tag tag;
        return tag.set_stream(file.get()) && tag.remove();
    }

    // Runs Python on `path`. `cover` is larger than 128 KiB and full of bytes that look like MPEG sync.
    static std::string mutagen(const std::wstring& path, const std::string& script) {
        return kit::python(
            "import mutagen.id3\n"
            "globals().update(mutagen.id3.Frames, ID3=mutagen.id3.ID3, ParseID3v1=mutagen.id3.ParseID3v1)\n"
            "from mutagen.apev2 import APEv2, APEValue, BINARY\n"
            "path = sys.argv[1]\n"
            "cover = b'\\xff\\xd8\\xff\\xe0\\x00; \\xff\\x00' * 20000\n" +
                script,
            {path});
    }

    // Folder and file name are both Hangul, so tests using it also cover wide paths.
    static std::wstring korean_mp3() { return kit::fixtures::named(L"음악\\노래.mp3", kit::fixtures::mp3()); }

    // Belongs to the fixture, so it outlives the streams that a test body holds as locals.
    kit::loaded_libraries libraries_;
};
