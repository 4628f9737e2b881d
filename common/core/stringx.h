// The string in which the base library returns text. It has a narrow and a wide side and an encoding that names the
// one in use; operations work on that side, of their arguments too, and never convert (see `utf` for that). Letter
// case and blanks are those of ASCII. One thread uses an object at a time.
#pragma once

#include <string>
#include <string_view>

#include "common/export.h"

class VUMO_API stringx {
public:
    enum : int { ASCII = 1, UNI_CODE = 2 };

    stringx() = default;
    stringx(const char* text);
    stringx(const wchar_t* text);
    stringx(std::string text);
    stringx(std::wstring text);
    stringx(const stringx& other);
    stringx(stringx&& other) noexcept;
    // The characters from `start` to `end`, both included.
    stringx(const char* text, int start, int end);
    stringx(const wchar_t* text, int start, int end);
    stringx(const stringx& text, int start, int end);

    // Assignment leaves the other side as it was.
    stringx& operator=(stringx other) noexcept;
    // Makes this the empty wide string.
    void empty();

    const char* value() const { return narrow_.c_str(); }
    const wchar_t* wvalue() const { return wide_.c_str(); }
    std::string str() const { return value(); }
    std::wstring wstr() const { return wvalue(); }
    operator char*() { return narrow_.data(); }
    operator const char*() const { return value(); }
    operator wchar_t*() { return wide_.data(); }
    operator const wchar_t*() const { return wvalue(); }
    operator std::string_view() const { return value(); }
    operator std::wstring_view() const { return wvalue(); }

    int encoding() const { return encoding_; }
    void set_encoding(int encoding) { encoding_ = encoding; }
    int length() const;
    // Zero outside the text.
    char char_at(int index) const;
    wchar_t wchar_at(int index) const;

    // -1 when there is no match. `start` is the lowest index searched, backwards too.
    int indexof(char character, int start = 0) const;
    int indexof(wchar_t character, int start = 0) const;
    int indexof(const stringx& pattern, int start = 0) const;
    int last_indexof(char character, int start = 0) const;
    int last_indexof(wchar_t character, int start = 0) const;
    int last_indexof(const stringx& pattern, int start = 0) const;

    // A range that reaches outside the text gives the whole text; so does an empty one on the narrow side.
    stringx substring(int start, int end) const;
    stringx substring(int start) const;
    stringx left(int count) const;
    stringx right(int count) const;
    stringx mid(int start, int count) const;
    stringx mid(int start) const;

    // These return the edited text and leave this object alone. A position outside the text edits nothing.
    stringx insert(const stringx& text, int position) const;
    stringx replace(const stringx& text, int position) const;
    stringx replace(const char* from, const char* to) const;
    stringx replace(const wchar_t* from, const wchar_t* to) const;
    stringx remove(int start, int end) const;
    stringx reverse() const;
    stringx ltrim() const;
    stringx rtrim() const;
    stringx trim() const;
    stringx upper() const;
    stringx lower() const;
    stringx capitalize() const;
    stringx invert() const;
    stringx operator+(const stringx& text) const;

    void concat(const stringx& text);
    stringx operator+=(const stringx& text);
    // Keeps at most 8096 characters. "%s" takes a text as wide as the pattern.
    void format(const char* pattern, ...);
    void format(const wchar_t* pattern, ...);

    // The side in use, zero-filled to `size` characters and a terminator; null when the text is longer than that.
    void* get_buffer(int size);
    void release_buffer(int length = -1);

    int toint() const;
    long tolong() const;
    float tofloat() const;
    double todouble() const;

    bool equals(const stringx& other) const;
    bool equals_ignore_case(const stringx& other) const;
    bool starts_with(const stringx& text, bool ignore_case = false) const;
    bool ends_with(const stringx& text, bool ignore_case = false) const;
    bool operator==(const stringx& other) const { return equals(other); }
    bool operator==(const char* text) const;
    bool operator==(const wchar_t* text) const;
    bool operator<(const stringx& other) const;
    bool operator>(const stringx& other) const;

private:
    bool is_narrow() const { return encoding_ == ASCII; }
    bool has_known_encoding() const { return encoding_ == ASCII || encoding_ == UNI_CODE; }

    template <class Function, class... Others>
    auto on_side(Function function, const Others&... others) const;
    template <class Function, class... Others>
    stringx edited(Function edit, const Others&... others) const;

    // A side ends at its first zero, which `get_buffer` can leave before the end of the storage.
    std::string narrow_;
    std::wstring wide_;
    int encoding_ = UNI_CODE;
};
