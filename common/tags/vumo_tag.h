// The fields of a file with ID3v1, APE or ID3v2 tags, for the tag components of decoders.
//
// Names are ASCII and compared without regard to case; values are UTF-8. Only the names in known_fields are read from
// and written to the file. The stream stays the caller's. Used by one thread at a time.
#pragma once

#include "common/export.h"

#include <string>
#include <vector>

class stream;

class VUMO_API vumo_tag {
public:
    // The formats that `update` writes. The first three replace every tag at the end of the file.
    enum mode : int { ape_v1 = 0, ape_v2 = 1, id3v1 = 2, id3v2 = 3 };

    vumo_tag() = default;
    vumo_tag(const vumo_tag&) = default;
    vumo_tag& operator=(const vumo_tag&) = default;
    virtual ~vumo_tag() = default;

    // Reads the tags, and leaves the stream where it stood. False only for null.
    //
    // ID3v2 takes precedence over APE version 2, that over APE version 1, and that over ID3v1. Behind an ID3v2 tag at
    // the start of a file, the tags at its end are not replaced, and only their ReplayGain fields are read, where the
    // ID3v2 tag has none.
    bool set_stream(stream* source);

    // Empty for a field that is absent. Valid until the container changes.
    const char* get_field(const char* name) const;
    // An empty value removes the field. Does nothing before set_stream.
    void set_field(const char* name, const char* value);

    // After false the file is as it was. Writing ID3v2 closes the stream.
    bool update(int mode);
    // Takes the tags at the end off the file and the known fields out of its ID3v2 tag. Closes the stream, and leaves
    // the fields in the container.
    bool remove();

private:
    struct entry {
        std::string name;
        std::string value;
    };

    void read_fields();
    bool write_fields(int mode);

    stream* stream_ = nullptr;
    std::vector<entry> entries_;
};
