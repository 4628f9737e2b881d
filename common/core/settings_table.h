// Settings declared once each, as rows of key, field and default, which one load and one save walk in order. A new
// file gets its keys in the order of the rows. Numbers are stored as decimal text, flags as 1 or 0 unless a row names
// their words, and a list as numbered keys: "%02d" in its key stands for 1 to 10 unless the row numbers it otherwise.
// A row may also name the control of an options page that shows its value, so that the page shows, reads and resets
// it from the row.
#pragma once

#include "common/core/config_section.h"
#include "common/core/text.h"
#include "common/export.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace settings_rows {

template <class Member>
struct member_traits;
template <class Owner, class Value>
struct member_traits<Value Owner::*> {
    using owner = Owner;
    using value = Value;
};

template <class Object>
Object& follow(Object& object) {
    return object;
}
template <auto step, auto... rest, class Object>
auto& follow(Object& object) {
    if constexpr (std::is_integral_v<decltype(step)>)
        return follow<rest...>(object[step]);
    else
        return follow<rest...>(object.*step);
}

// The field at the end of a path of members and indexes: `&outer::inner, &inner::value` names `values.inner.value`,
// and `&outer::gains, 2` names `values.gains[2]`.
template <auto first, auto... rest>
auto& field_at(typename member_traits<decltype(first)>::owner& values) {
    return follow<first, rest...>(values);
}

// The default of a row whose field keeps, where the file holds no value, what it held before the load.
struct as_before_t {};
inline constexpr as_before_t as_before;

} // namespace settings_rows

// The keys of a numbered list, such as "cast_titles01" to "cast_titles10": the one number in `pattern` runs from
// `first` through `count` keys.
struct numbered_keys {
    numbered_keys(std::wstring pattern, int first = 1, int count = 10)
        : pattern(std::move(pattern)), first(first), count(count) {}

    std::wstring pattern;
    int first;
    int count;
};

// The values of a numbered list: the missing and empty ones are left out.
VUMO_API std::vector<std::wstring> read_list(const config_section& section, const numbered_keys& keys);
// The values that are not empty, as many as the list has keys, from its first key on. The list's later keys that hold
// a value are emptied, so that the next read gives these values and no more.
VUMO_API void write_list(const config_section& section, const numbered_keys& keys,
                         const std::vector<std::wstring>& values);

// The words of a flag that is kept as a word. A text that is neither reads as false, or, where `yes_unless_no`, as
// true.
struct flag_words {
    const wchar_t* yes;
    const wchar_t* no;
    bool yes_unless_no = false;

    bool read(std::wstring_view text) const {
        return yes_unless_no ? !equal_ignoring_case(text, no) : equal_ignoring_case(text, yes);
    }
};

inline constexpr flag_words on_off{L"on", L"off"};

// A numbered list whose entries are records of texts, each under a numbered key of its own, such as "name3" and
// "path3", for `count` numbers from `first` on. Only the numbers at which every text is there make an entry.
template <class Record>
struct list_field {
    const wchar_t* pattern;
    std::wstring Record::*text;
};

template <class Record, std::size_t field_count>
std::vector<Record> read_list(const config_section& section, const list_field<Record> (&fields)[field_count], int first,
                              int count) {
    std::vector<std::wstring> keys;
    for (int number = first; number < first + count; ++number)
        for (const list_field<Record>& field : fields)
            keys.push_back(format_wide(field.pattern, number));
    std::vector<std::wstring> texts = section.read_each(keys);
    std::vector<Record> records;
    for (auto entry = texts.begin(); entry != texts.end(); entry += field_count) {
        if (std::any_of(entry, entry + field_count, [](const std::wstring& text) { return text.empty(); }))
            continue;
        Record& record = records.emplace_back();
        for (std::size_t index = 0; index < field_count; ++index)
            record.*fields[index].text = std::move(entry[index]);
    }
    return records;
}

// The complete records, as many as the list has numbers, from its first number on; the keys of the later numbers
// that hold a value are emptied.
template <class Record, std::size_t field_count>
void write_list(const config_section& section, const list_field<Record> (&fields)[field_count], int first, int count,
                const std::vector<Record>& records) {
    const config_write_burst burst;
    int number = first;
    for (const Record& record : records) {
        if (number == first + count)
            break;
        if (std::none_of(fields, fields + field_count,
                         [&](const list_field<Record>& field) { return (record.*field.text).empty(); })) {
            for (const list_field<Record>& field : fields)
                section.write(format_wide(field.pattern, number).c_str(), record.*field.text);
            ++number;
        }
    }
    for (; number < first + count; ++number)
        for (const list_field<Record>& field : fields)
            if (const std::wstring key = format_wide(field.pattern, number); section.has(key.c_str()))
                section.write(key.c_str(), L"");
}

// The control that an options page shows a value in (options_page.h): the page's template, and the control's id in it.
// A flag is a check box; a number, real number or flag a slider from `least` to `most`. A number or a flag is a set of
// radio buttons, of which the last stands for every value that no other one has; a number may also be the index of a
// list's choice. A text is an edit field, or the choice of a list that has it. A list without a choice leaves the value
// as it is.
enum class setting_control { none, check_box, slider, buttons, list, edit };

struct shown_control {
    setting_control as = setting_control::none;
    int page = 0;
    int id = 0;
    int least = 0;
    int most = 0;
    const wchar_t* slider_label = nullptr;
    const int* buttons = nullptr;
    int button_count = 0;
    bool or_default = false; // a text that the list lacks shows the default
};

template <class Values>
struct setting_row {
    using values_type = Values;
    enum class type { number, real, flag, text, list, composed, part };

    const wchar_t* key;
    type kind;
    void* (*field)(Values&);
    int number = 0;             // the default of a number or a flag
    double real = 0;            // the default of a real number
    bool keeps_default = false; // the field's own value is the default
    // For a number that is an enumeration.
    void (*store_number)(void*, int) = nullptr;
    int (*fetch_number)(const void*) = nullptr;
    bool shared_flag = false;                  // a flag that other threads read, kept in a std::atomic<bool>
    const wchar_t* text = L"";                 // the default of a text
    std::wstring (*computed_text)() = nullptr; // a default that must be asked for, only when the file has none
    // How a text is kept in the file, where it is not kept as it is.
    std::wstring (*to_file)(const std::wstring&) = nullptr;
    std::wstring (*from_file)(const std::wstring&) = nullptr;
    const flag_words* words = nullptr; // for a flag kept as a word
    int least = INT_MIN;               // a stored number below it reads as the default
    int beyond = INT_MAX;              // and one at or above it
    int out_of_range = INT_MIN;        // what such a number reads as, where not the default
    bool clamps = false;               // a number out of the range is brought to its nearest end instead
    bool loaded = true;                // false for a value that is only written, for other programs to read
    int list_first = 1;
    int list_count = 10;
    // A value made of several fields, read from its text (the default where the file holds none) and written as one.
    void (*read_composed)(std::wstring_view, Values&) = nullptr;
    std::wstring (*composed_text)(const Values&) = nullptr;
    // A part of the values that reads and writes its own keys, at this row's place.
    void (*read_part)(const config_section&, Values&) = nullptr;
    void (*write_part)(const config_section&, const Values&) = nullptr;
    // A key that the values name, such as a mode kept under the name of its choice; it stands in for `key`.
    std::wstring (*key_of)(const Values&) = nullptr;
    shown_control shown;

    // The row of the field that `path` leads to; its type says how it is stored.
    template <auto... path, class Fallback>
    static constexpr setting_row at(const wchar_t* key, Fallback fallback) {
        using value = std::remove_reference_t<decltype(settings_rows::field_at<path...>(std::declval<Values&>()))>;
        setting_row row{key, type_of<value>(),
                        [](Values& values) -> void* { return &settings_rows::field_at<path...>(values); }};
        if constexpr (std::is_same_v<value, std::atomic<bool>>)
            row.shared_flag = true;
        if constexpr (std::is_enum_v<value>) {
            row.store_number = [](void* field, int number) {
                *static_cast<value*>(field) = static_cast<value>(number);
            };
            row.fetch_number = [](const void* field) { return static_cast<int>(*static_cast<const value*>(field)); };
        }
        if constexpr (std::is_same_v<Fallback, settings_rows::as_before_t>)
            row.keeps_default = true;
        else if constexpr (std::is_same_v<Fallback, std::wstring (*)()>)
            row.computed_text = fallback;
        else if constexpr (std::is_convertible_v<Fallback, const wchar_t*>)
            row.text = fallback;
        else if constexpr (std::is_same_v<value, double>)
            row.real = fallback;
        else
            row.number = static_cast<int>(fallback);
        return row;
    }
    template <auto... path>
    static constexpr setting_row at(const wchar_t* key) {
        return at<path...>(key, L"");
    }

    static constexpr setting_row composed(const wchar_t* key, const wchar_t* fallback,
                                          void (*read)(std::wstring_view, Values&),
                                          std::wstring (*write)(const Values&)) {
        setting_row row{key, type::composed, nullptr};
        row.text = fallback;
        row.read_composed = read;
        row.composed_text = write;
        return row;
    }

    // The member's own `read` and `write` keep its keys.
    template <auto member>
    static constexpr setting_row part() {
        setting_row row{L"", type::part, nullptr};
        row.read_part = [](const config_section& section, Values& values) { (values.*member).read(section); };
        row.write_part = [](const config_section& section, const Values& values) { (values.*member).write(section); };
        return row;
    }

    constexpr setting_row in_words(const flag_words& kept) const {
        setting_row row = *this;
        row.words = &kept;
        return row;
    }

    constexpr setting_row at_least(int lowest) const {
        setting_row row = *this;
        row.least = lowest;
        return row;
    }

    // A number that indexes a table of `count` rows; one that names no row reads as the default, or as `otherwise`.
    constexpr setting_row index_into(int count, int otherwise = INT_MIN) const {
        setting_row row = at_least(0);
        row.beyond = count;
        row.out_of_range = otherwise;
        return row;
    }

    // A number from `lowest` to `highest`; another reads as the default.
    constexpr setting_row within(int lowest, int highest) const {
        setting_row row = at_least(lowest);
        row.beyond = highest + 1;
        return row;
    }

    constexpr setting_row clamped(int lowest, int highest) const {
        setting_row row = at_least(lowest);
        row.beyond = highest + 1;
        row.clamps = true;
        return row;
    }

    constexpr setting_row numbered(int first, int count) const {
        setting_row row = *this;
        row.list_first = first;
        row.list_count = count;
        return row;
    }

    constexpr setting_row only_written() const {
        setting_row row = *this;
        row.loaded = false;
        return row;
    }

    // A key made from the values that the rows above it have read; where it comes out empty, the row is left out.
    constexpr setting_row keyed_by(std::wstring (*key)(const Values&)) const {
        setting_row row = *this;
        row.key_of = key;
        return row;
    }

    constexpr setting_row kept_as(std::wstring (*to)(const std::wstring&),
                                  std::wstring (*from)(const std::wstring&)) const {
        setting_row row = *this;
        row.to_file = to;
        row.from_file = from;
        return row;
    }

    constexpr setting_row on_check_box(int page, int id) const {
        return shown_in({setting_control::check_box, page, id});
    }

    // `label` is the format of the slider's tip, such as L"%d 밀리초".
    constexpr setting_row on_slider(int page, int id, int lowest, int highest, const wchar_t* label) const {
        return shown_in({setting_control::slider, page, id, lowest, highest, label});
    }

    // The button at an index stands for the number of that index.
    template <std::size_t count>
    constexpr setting_row on_buttons(int page, const int (&ids)[count]) const {
        return shown_in({setting_control::buttons, page, 0, 0, 0, nullptr, ids, static_cast<int>(count)});
    }

    // The index of a list's choice for a number, the choice that has the text for a text.
    constexpr setting_row on_list(int page, int id) const { return shown_in({setting_control::list, page, id}); }
    constexpr setting_row on_list_or_default(int page, int id) const {
        setting_row row = on_list(page, id);
        row.shown.or_default = true;
        return row;
    }

    constexpr setting_row on_edit(int page, int id) const { return shown_in({setting_control::edit, page, id}); }

    // The numbers that the file may hold: the row's own range, or else that of the slider that shows the value, for a
    // hand-edited file must not set what the page could not.
    int lowest() const { return has_own_range() || shown.as != setting_control::slider ? least : shown.least; }
    int highest() const { return has_own_range() || shown.as != setting_control::slider ? beyond - 1 : shown.most; }

    bool is_text() const { return kind == type::text; }
    const std::wstring& shown_text(const Values& values) const {
        return *static_cast<const std::wstring*>(field(const_cast<Values&>(values)));
    }
    void take_shown_text(Values& values, std::wstring text) const {
        *static_cast<std::wstring*>(field(values)) = std::move(text);
    }

    // The value of a flag, a number or a real number as a control shows it, and back.
    int shown_value(const Values& values) const {
        const void* place = field(const_cast<Values&>(values));
        switch (kind) {
        case type::flag:
            return shared_flag ? static_cast<const std::atomic<bool>*>(place)->load()
                               : *static_cast<const bool*>(place);
        case type::real:
            return static_cast<int>(*static_cast<const double*>(place));
        default:
            return fetch_number ? fetch_number(place) : *static_cast<const int*>(place);
        }
    }
    void take_shown_value(Values& values, int value) const {
        void* place = field(values);
        switch (kind) {
        case type::flag:
            if (shared_flag)
                *static_cast<std::atomic<bool>*>(place) = value != 0;
            else
                *static_cast<bool*>(place) = value != 0;
            break;
        case type::real:
            *static_cast<double*>(place) = value;
            break;
        default:
            if (store_number)
                store_number(place, value);
            else
                *static_cast<int*>(place) = value;
        }
    }
    // The row's default, where the values' own is not it. A default that must be asked for is the page's to show.
    void take_default(Values& values) const {
        Values defaults{};
        if (kind == type::text) {
            if (keeps_default)
                take_shown_text(values, shown_text(defaults));
            else if (!computed_text)
                take_shown_text(values, text);
        } else if (kind == type::real)
            *static_cast<double*>(field(values)) = keeps_default ? *static_cast<double*>(field(defaults)) : real;
        else
            take_shown_value(values, keeps_default ? shown_value(defaults) : number);
    }

private:
    bool has_own_range() const { return least != INT_MIN || beyond != INT_MAX; }

    constexpr setting_row shown_in(const shown_control& control) const {
        setting_row row = *this;
        row.shown = control;
        return row;
    }

    template <class Value>
    static constexpr type type_of() {
        if constexpr (std::is_same_v<Value, bool> || std::is_same_v<Value, std::atomic<bool>>)
            return type::flag;
        else if constexpr (std::is_same_v<Value, int> || std::is_enum_v<Value>)
            return type::number;
        else if constexpr (std::is_same_v<Value, double>)
            return type::real;
        else if constexpr (std::is_same_v<Value, std::wstring>)
            return type::text;
        else {
            static_assert(std::is_same_v<Value, std::vector<std::wstring>>,
                          "a setting is a number, real number, flag, text or list");
            return type::list;
        }
    }
};

// Missing and empty values take the row's default.
template <class Values, std::size_t count>
void load_settings(const config_section& section, const setting_row<Values> (&rows)[count], Values& values) {
    using type = typename setting_row<Values>::type;
    const config_read_burst burst;
    for (const setting_row<Values>& row : rows) {
        if (!row.loaded)
            continue;
        const std::wstring computed_key = row.key_of ? row.key_of(values) : std::wstring();
        if (row.key_of && computed_key.empty())
            continue;
        const wchar_t* const key = row.key_of ? computed_key.c_str() : row.key;
        if (row.kind == type::composed) {
            row.read_composed(section.read(key, row.text), values);
            continue;
        }
        if (row.kind == type::part) {
            row.read_part(section, values);
            continue;
        }
        void* field = row.field(values);
        switch (row.kind) {
        case type::number: {
            const int before = row.fetch_number ? row.fetch_number(field) : *static_cast<int*>(field);
            const int fallback = row.keeps_default ? before : row.number;
            int number = section.read_int(key, fallback);
            if (row.clamps)
                number = std::clamp(number, row.lowest(), row.highest());
            else if (number < row.lowest() || number > row.highest())
                number = row.out_of_range == INT_MIN ? fallback : row.out_of_range;
            if (row.store_number)
                row.store_number(field, number);
            else
                *static_cast<int*>(field) = number;
            break;
        }
        case type::real: {
            double& real = *static_cast<double*>(field);
            const double fallback = row.keeps_default ? real : row.real;
            const double read = section.read_float(key, fallback);
            // The comparison also turns away "nan" and "inf", which the runtime reads as numbers.
            real = read >= row.lowest() && read <= row.highest() ? read : fallback;
            break;
        }
        case type::flag: {
            const bool before =
                row.shared_flag ? static_cast<std::atomic<bool>*>(field)->load() : *static_cast<bool*>(field);
            const bool fallback = row.keeps_default ? before : row.number != 0;
            const bool flag = row.words ? row.words->read(section.read(key, fallback ? row.words->yes : row.words->no))
                                        : section.read_int(key, fallback) != 0;
            if (row.shared_flag)
                *static_cast<std::atomic<bool>*>(field) = flag;
            else
                *static_cast<bool*>(field) = flag;
            break;
        }
        case type::text: {
            std::wstring text = section.read(key);
            if (row.from_file)
                text = row.from_file(text);
            if (text.empty() && row.keeps_default)
                break;
            if (text.empty())
                text = row.computed_text ? row.computed_text() : std::wstring(row.text);
            *static_cast<std::wstring*>(field) = std::move(text);
            break;
        }
        case type::list:
            *static_cast<std::vector<std::wstring>*>(field) =
                read_list(section, numbered_keys(key, row.list_first, row.list_count));
            break;
        case type::composed:
        case type::part:
            break;
        }
    }
}

// Writes one row's value, and leaves the file's other values as they are.
template <class Values>
void save_setting(const config_section& section, const setting_row<Values>& row, const Values& values) {
    const config_write_burst burst;
    using type = typename setting_row<Values>::type;
    const std::wstring computed_key = row.key_of ? row.key_of(values) : std::wstring();
    if (row.key_of && computed_key.empty())
        return;
    const wchar_t* const key = row.key_of ? computed_key.c_str() : row.key;
    if (row.kind == type::composed) {
        section.write(key, row.composed_text(values));
        return;
    }
    if (row.kind == type::part)
        return row.write_part(section, values);
    const void* field = row.field(const_cast<Values&>(values));
    switch (row.kind) {
    case type::number:
        section.write_int(key, row.fetch_number ? row.fetch_number(field) : *static_cast<const int*>(field));
        break;
    case type::real:
        section.write_float(key, *static_cast<const double*>(field));
        break;
    case type::flag:
        if (const bool flag = row.shared_flag ? static_cast<const std::atomic<bool>*>(field)->load()
                                              : *static_cast<const bool*>(field);
            row.words)
            section.write(key, flag ? row.words->yes : row.words->no);
        else
            section.write_int(key, flag);
        break;
    case type::text: {
        const auto& text = *static_cast<const std::wstring*>(field);
        section.write(key, row.to_file ? row.to_file(text) : text);
        break;
    }
    case type::list:
        write_list(section, numbered_keys(key, row.list_first, row.list_count),
                   *static_cast<const std::vector<std::wstring>*>(field));
        break;
    case type::composed:
    case type::part:
        break;
    }
}

// Writes every row, rewriting the settings file once for them all.
template <class Values, std::size_t count>
void save_settings(const config_section& section, const setting_row<Values> (&rows)[count], const Values& values) {
    const config_write_burst burst;
    for (const setting_row<Values>& row : rows)
        save_setting(section, row, values);
}
