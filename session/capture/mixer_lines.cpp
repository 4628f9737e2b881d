/*
 * Steers a Windows mixer through a mixer_device: it lists the source lines of the speakers and of
 * wave in, then reads and sets their controls. The lists are empty until refresh or
 * select_capture_device has run, since construction lists nothing. They hold line IDs and names
 * and no control state, so each operation turns an index into an ID and asks the device for the
 * line and its control anew. A query that fails ends an operation early. The detected line indexes
 * are positions in these lists and are rebuilt together with them.
 */
#include "session/capture/mixer_lines.h"

#include <algorithm>
#include <cstdint>

namespace {

// The list-type controls, which hold one on/off flag per item; set_playback_line_enabled writes
// them along with the mutes.
constexpr DWORD selection_types[] = {MIXERCONTROL_CONTROLTYPE_SINGLESELECT, MIXERCONTROL_CONTROLTYPE_MUX,
                                     MIXERCONTROL_CONTROLTYPE_MULTIPLESELECT, MIXERCONTROL_CONTROLTYPE_MIXER};

bool is_selection(DWORD type) {
    return std::ranges::find(selection_types, type) != std::end(selection_types);
}

// The query comes by value: a caller fills just the fields that its flag reads, and gets the same
// structure back completed by the device. The size is set here because the callers' initialisers
// leave it zero.
std::optional<MIXERLINEW> read_line(mixer_device& device, MIXERLINEW query, DWORD flags) {
    query.cbStruct = sizeof query;
    if (device.get_line_info(query, flags) != MMSYSERR_NOERROR)
        return std::nullopt;
    return query;
}

std::optional<MIXERLINEW> line_by_id(mixer_device& device, DWORD id) {
    return read_line(device, {.dwLineID = id}, MIXER_GETLINEINFOF_LINEID);
}

std::optional<MIXERLINEW> destination_of_type(mixer_device& device, DWORD type) {
    return read_line(device, {.dwComponentType = type}, MIXER_GETLINEINFOF_COMPONENTTYPE);
}

// Asks for a single control, which the device writes straight into `control` through pamxctrl. A
// line without a control of this type fails the call and gives an empty result.
std::optional<MIXERCONTROLW> control_of_type(mixer_device& device, DWORD line, DWORD type) {
    MIXERCONTROLW control{.cbStruct = sizeof control};
    MIXERLINECONTROLSW query{
        .cbStruct = sizeof query, .dwLineID = line, .cControls = 1, .cbmxctrl = sizeof control, .pamxctrl = &control};
    // dwControlType shares a union with dwControlID; the ONEBYTYPE flag makes the mixer read it as
    // a type.
    query.dwControlType = type;
    if (device.get_line_controls(query, MIXER_GETLINECONTROLSF_ONEBYTYPE) != MMSYSERR_NOERROR)
        return std::nullopt;
    return control;
}

// A uniform control has one value for all channels. A stereo line gives 2, or 1 when its control
// is uniform, and a line that reports no channels gives 1, so there is at least one value to read.
DWORD channels_of(const MIXERCONTROLW& control, const MIXERLINEW& line) {
    return (control.fdwControl & MIXERCONTROL_CONTROLF_UNIFORM) || line.cChannels == 0 ? 1 : line.cChannels;
}

// Zero marks a control without items, which is what the mixer API expects in cMultipleItems for
// it.
DWORD items_of(const MIXERCONTROLW& control) {
    return (control.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE) ? control.cMultipleItems : 0;
}

// The result points into `values`, so the caller's vector must stay alive and keep its size until
// the device call has returned.
template <class Value>
MIXERCONTROLDETAILS details_for(const MIXERCONTROLW& control, DWORD channels, DWORD items, std::vector<Value>& values) {
    // Values lie channel by channel: item i of channel c is at c * items + i. Two channels of
    // three items need 6 values; a control without items still needs one value per channel.
    values.assign(static_cast<std::size_t>(channels) * std::max<DWORD>(items, 1), Value{});
    MIXERCONTROLDETAILS details{.cbStruct = sizeof details,
                                .dwControlID = control.dwControlID,
                                .cChannels = channels,
                                .cbDetails = sizeof(Value),
                                .paDetails = values.data()};
    // The count goes in unchanged, 0 included, although the size above took it as at least 1.
    details.cMultipleItems = items;
    return details;
}

} // namespace

// The record mixer's MIXER or MUX control, and the item of it that stands for a record line.
struct mixer_lines::selection_control {
    MIXERCONTROLW control;
    // Counted from the wave-in destination that owns the control, not from the source line.
    DWORD channels;
    DWORD items;
    // Position among the items of one channel, from 0 to items - 1.
    DWORD item;
};

mixer_lines::mixer_lines() : mixer_lines(make_mixer_device()) {}

// Takes sole ownership of the device, but neither opens it nor lists anything.
mixer_lines::mixer_lines(std::unique_ptr<mixer_device> device) : device_(std::move(device)) {}

void mixer_lines::refresh() {
    // Closed before mixer 0 is chosen, so that list_lines opens that mixer anew instead of going
    // on with another card's.
    device_->close();
    mixer_number_ = 0;
    capture_devices_ = device_->capture_device_names();
    capture_mixers_.clear();
    // Entry n of capture_mixers_ belongs to entry n of capture_devices_. A device whose mixer
    // cannot be found takes its own number: device 2 gets mixer 2.
    for (unsigned device = 0; device < capture_devices_.size(); ++device)
        capture_mixers_.push_back(device_->mixer_of_capture_device(device).value_or(device));
    list_lines();
}

void mixer_lines::select_capture_device(int device) {
    refresh();
    // refresh has just listed mixer 0, so only a device that belongs to another mixer needs a
    // second listing. An index outside the list leaves mixer 0 in use.
    if (device >= 0 && device < static_cast<int>(capture_mixers_.size()) && capture_mixers_[device] != mixer_number_) {
        mixer_number_ = capture_mixers_[device];
        device_->close();
        list_lines();
    }
}

// A mixer that cannot be read leaves no lines at all, so that nothing of another card is steered by mistake.
void mixer_lines::list_lines() {
    // The indexes are reset with the lists, as an old index could point at a different line after
    // the rebuild. Indexes set by the force functions are lost here too.
    playback_lines_.clear();
    record_lines_.clear();
    playback_wave_ = playback_microphone_ = record_microphone_ = -1;
    MIXERCAPSW caps{};
    // The order matters: nothing is opened when there is no mixer, and the capabilities are those
    // of the device just opened.
    if (device_->mixer_count() == 0 || !device_->open(mixer_number_) || device_->get_caps(caps) != MMSYSERR_NOERROR)
        return;
    bool listed_playback = false, listed_record = false;
    for (DWORD destination = 0; destination < caps.cDestinations; ++destination) {
        const auto target = read_line(*device_, {.dwDestination = destination}, MIXER_GETLINEINFOF_DESTINATION);
        if (!target)
            return;
        const bool record = target->dwComponentType == MIXERLINE_COMPONENTTYPE_DST_WAVEIN;
        const bool playback = target->dwComponentType == MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
        // Only the first destination of each kind is the one that the rest of the wrapper finds by its type.
        if (!(record && !listed_record) && !(playback && !listed_playback))
            continue;
        (record ? listed_record : listed_playback) = true;
        auto& lines = record ? record_lines_ : playback_lines_;
        for (DWORD source = 0; source < target->cConnections; ++source) {
            const auto found =
                read_line(*device_, {.dwDestination = destination, .dwSource = source}, MIXER_GETLINEINFOF_SOURCE);
            // An unreadable source ends the list of this destination. The sources found before it
            // stay, and the outer loop goes on with the next destination.
            if (!found)
                break;
            // Taken before the push, so it is the position that the new line is about to get.
            const int index = static_cast<int>(lines.size());
            lines.push_back({found->dwLineID, found->szName});
            // A line without a volume control is still listed, but cannot become the detected wave
            // or microphone line.
            if (!control_of_type(*device_, found->dwLineID, MIXERCONTROL_CONTROLTYPE_VOLUME))
                continue;
            // The last match wins: with microphones at positions 1 and 4, both with a volume
            // control, the index ends as 4.
            const DWORD type = found->dwComponentType;
            if (playback && type == MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE)
                playback_microphone_ = index;
            else if (playback && type == MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT)
                playback_wave_ = index;
            else if (record && type == MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE)
                record_microphone_ = index;
        }
    }
}

// Turns a list position into a line ID. The empty result for -1 or a position past the end passes
// through get_volume and set_volume as "no line".
std::optional<DWORD> mixer_lines::line_id(const std::vector<line>& lines, int index) const {
    if (index < 0 || index >= static_cast<int>(lines.size()))
        return std::nullopt;
    return lines[index].id;
}

int mixer_lines::get_volume(std::optional<DWORD> id) const {
    // Each lookup runs only when the one before it succeeded, so the single test of `control`
    // below covers a missing line as well.
    const auto found = id ? line_by_id(*device_, *id) : std::nullopt;
    const auto control = found ? control_of_type(*device_, *id, MIXERCONTROL_CONTROLTYPE_VOLUME) : std::nullopt;
    // An empty range would divide by zero below, and a reversed one would wrap round in the
    // unsigned subtraction.
    if (!control || control->Bounds.dwMaximum <= control->Bounds.dwMinimum)
        return -1;
    std::vector<MIXERCONTROLDETAILS_UNSIGNED> values;
    auto details = details_for(*control, channels_of(*control, *found), 0, values);
    if (device_->get_control_details(details, MIXER_GETCONTROLDETAILSF_VALUE) != MMSYSERR_NOERROR)
        return -1;
    const std::uint64_t range = control->Bounds.dwMaximum - control->Bounds.dwMinimum;
    // The first channel speaks for all. The product is taken in 64 bits because a DWORD overflows
    // once the value passes about 4.29 million. Over bounds 0 to 65535, a value of 32768 gives
    // 500.
    return static_cast<int>(std::min<std::uint64_t>(values[0].dwValue * std::uint64_t{1000} / range, 1000));
}

// The range is divided by 1000 first, as the stored levels have always been applied; only a range narrower than 1000
// steps is scaled in one go, which would otherwise give 0 at every level. A negative level is the mark of a volume
// that could not be read, and is not applied.
void mixer_lines::set_volume(std::optional<DWORD> id, int level) {
    const auto found = id && level >= 0 ? line_by_id(*device_, *id) : std::nullopt;
    const auto control = found ? control_of_type(*device_, *id, MIXERCONTROL_CONTROLTYPE_VOLUME) : std::nullopt;
    if (!control || control->Bounds.dwMaximum <= control->Bounds.dwMinimum)
        return;
    const std::uint64_t range = control->Bounds.dwMaximum - control->Bounds.dwMinimum;
    const std::uint64_t chosen = std::min(level, 1000);
    const std::uint64_t step = range / 1000;
    // With a range of 65535 the step is 65, so level 500 writes 32500 and level 1000 writes 65000,
    // which get_volume reads back as 991. With a range of 255 the step is 0, and level 500 writes
    // 127.
    const auto value = static_cast<DWORD>(step ? chosen * step : chosen * range / 1000);
    std::vector<MIXERCONTROLDETAILS_UNSIGNED> values;
    auto details = details_for(*control, channels_of(*control, *found), 0, values);
    // All channels get the same value, so a difference between left and right is not kept.
    for (auto& each : values)
        each.dwValue = value;
    device_->set_control_details(details, MIXER_SETCONTROLDETAILSF_VALUE);
}

int mixer_lines::get_playback_volume(int index) const {
    return get_volume(line_id(playback_lines_, index));
}

void mixer_lines::set_playback_volume(int index, int level) {
    set_volume(line_id(playback_lines_, index), level);
}

int mixer_lines::get_record_volume(int index) const {
    return get_volume(line_id(record_lines_, index));
}

void mixer_lines::set_record_volume(int index, int level) {
    set_volume(line_id(record_lines_, index), level);
}

// The speakers are looked up by type on the open mixer at each call, so the master volume does not
// depend on the lists.
int mixer_lines::get_master_volume() const {
    const auto speakers = destination_of_type(*device_, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS);
    return speakers ? get_volume(speakers->dwLineID) : -1;
}

void mixer_lines::set_master_volume(int level) {
    if (const auto speakers = destination_of_type(*device_, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS))
        set_volume(speakers->dwLineID, level);
}

void mixer_lines::set_playback_line_enabled(int index, bool enabled) {
    const auto id = line_id(playback_lines_, index);
    const auto found = id ? line_by_id(*device_, *id) : std::nullopt;
    if (!found || found->cControls == 0)
        return;
    // The mixer fills as many entries as the line reports controls, so the array is sized by that
    // count.
    std::vector<MIXERCONTROLW> controls(found->cControls, MIXERCONTROLW{.cbStruct = sizeof(MIXERCONTROLW)});
    MIXERLINECONTROLSW query{.cbStruct = sizeof query,
                             .dwLineID = *id,
                             .cControls = found->cControls,
                             .cbmxctrl = sizeof(MIXERCONTROLW),
                             .pamxctrl = controls.data()};
    if (device_->get_line_controls(query, MIXER_GETLINECONTROLSF_ALL) != MMSYSERR_NOERROR)
        return;
    for (const MIXERCONTROLW& control : controls) {
        const bool mute = control.dwControlType == MIXERCONTROL_CONTROLTYPE_MUTE;
        if (!mute && !is_selection(control.dwControlType))
            continue;
        std::vector<MIXERCONTROLDETAILS_BOOLEAN> values;
        // A mute has one flag per channel and no items, hence the fixed 0.
        auto details = details_for(control, channels_of(control, *found), mute ? 0 : items_of(control), values);
        // A mute flag is the reverse of `enabled`: enabling writes 0 to the mutes and 1 to each
        // item of the selection controls.
        for (auto& each : values)
            each.fValue = mute ? !enabled : enabled;
        device_->set_control_details(details, MIXER_SETCONTROLDETAILSF_VALUE);
    }
}

// Finds the selection control on the wave-in destination, reads the texts of its items and looks
// for the one whose source line has the component type of the line at `index`.
std::optional<mixer_lines::selection_control> mixer_lines::record_selection(int index) const {
    const auto id = line_id(record_lines_, index);
    const auto record = id ? destination_of_type(*device_, MIXERLINE_COMPONENTTYPE_DST_WAVEIN) : std::nullopt;
    if (!record)
        return std::nullopt;
    // A mixer control, which allows several sources at once, is preferred; a mux is looked for
    // only when there is none.
    auto control = control_of_type(*device_, record->dwLineID, MIXERCONTROL_CONTROLTYPE_MIXER);
    if (!control)
        control = control_of_type(*device_, record->dwLineID, MIXERCONTROL_CONTROLTYPE_MUX);
    const auto chosen = control ? line_by_id(*device_, *id) : std::nullopt;
    if (!chosen)
        return std::nullopt;
    const DWORD channels = channels_of(*control, *record), items = items_of(*control);
    // Without items there is nothing to choose between, and the item loop could find no match.
    if (items == 0)
        return std::nullopt;
    std::vector<MIXERCONTROLDETAILS_LISTTEXTW> texts;
    auto details = details_for(*control, channels, items, texts);
    if (device_->get_control_details(details, MIXER_GETCONTROLDETAILSF_LISTTEXT) != MMSYSERR_NOERROR)
        return std::nullopt;
    // The texts of the first channel come first, so the first `items` entries cover each item
    // once. For a mux or mixer control, dwParam1 of a text holds the ID of the source line.
    for (DWORD item = 0; item < items; ++item) {
        const auto source = line_by_id(*device_, texts[item].dwParam1);
        if (source && source->dwComponentType == chosen->dwComponentType)
            return selection_control{*control, channels, items, item};
    }
    return std::nullopt;
}

bool mixer_lines::is_record_line_selected(int index) const {
    auto selection = record_selection(index);
    // A line that the control has no item for counts as not selected, unlike a failed read of the
    // values.
    if (!selection)
        return false;
    std::vector<MIXERCONTROLDETAILS_BOOLEAN> values;
    auto details = details_for(selection->control, selection->channels, selection->items, values);
    if (device_->get_control_details(details, MIXER_GETCONTROLDETAILSF_VALUE) != MMSYSERR_NOERROR)
        return true;
    // Indexed without a channel offset, so this is the flag of the first channel.
    return values[selection->item].fValue != 0;
}

void mixer_lines::select_record_line(int index) {
    auto selection = record_selection(index);
    if (!selection)
        return;
    std::vector<MIXERCONTROLDETAILS_BOOLEAN> values;
    auto details = details_for(selection->control, selection->channels, selection->items, values);
    // The set call below writes all flags at once, so the present ones are read first; on a mixer
    // control the other sources then keep their state.
    if (device_->get_control_details(details, MIXER_GETCONTROLDETAILSF_VALUE) != MMSYSERR_NOERROR)
        return;
    const bool mux = selection->control.dwControlType == MIXERCONTROL_CONTROLTYPE_MUX;
    for (DWORD channel = 0; channel < selection->channels; ++channel)
        for (DWORD item = 0; item < selection->items; ++item) {
            // With two channels, three items and item 1 chosen, values 1 and 4 become 1; on a mux
            // the other four become 0.
            auto& value = values[channel * selection->items + item].fValue;
            if (item == selection->item)
                value = 1;
            else if (mux)
                value = 0;
        }
    device_->set_control_details(details, MIXER_SETCONTROLDETAILSF_VALUE);
}

mixer_lines& mixer() {
    // Built at the first call, which the language makes safe between threads; its lists stay empty
    // until refreshed.
    static mixer_lines lines;
    return lines;
}
