/*
 * Plays the part of the Windows mixer functions with sound cards held in memory, so mixer code can
 * be tested without hardware. One shared fake_sound_system holds the cards; install() hands out a
 * factory whose devices all work on it, each with its own open card. Line and control ids are
 * computed from positions in the card and turned back into positions when a request arrives. Tests
 * read and change the same values directly through the system, under the same lock as the devices.
 */
#include "tests/session/fake_mixer.h"

#include <cwchar>
#include <stdexcept>

namespace {

// Source lines carry their destination in the upper 16 bits, so an upper half of 0xFFFF is free to
// mark the destinations themselves.
constexpr DWORD destination_id_base = 0xFFFF0000;

// A source of -1 means the destination line itself, here and throughout. Destination 1 gets
// 0xFFFF0001, its source 2 gets 0x00010002.
DWORD line_id_of(int destination, int source) {
    return source < 0 ? destination_id_base + destination : (static_cast<DWORD>(destination) << 16) | source;
}

// Packs a position into one number: the control in the low 8 bits, above it 64 slots per
// destination, of which slot 0 is the destination itself. Destination 1, source 2, control 1 gives
// (64 + 3) << 8 | 1 = 0x4301. This holds for up to 63 sources per destination and 256 controls per
// line; exchange() takes it apart again.
DWORD control_id_of(int destination, int source, int control) {
    return (static_cast<DWORD>(destination * 64 + source + 1) << 8) | control;
}

DWORD items_of(const fake_control& control) {
    return static_cast<DWORD>(control.item_sources.size());
}

// A uniform control has one value for all channels of its line, whatever their number.
DWORD channels_of(const fake_control& control, const fake_line& line) {
    return control.uniform ? 1 : line.channels;
}

// Cuts a long name to size - 1 characters. The last place is set by hand because wcsncpy writes no
// terminator when the name fills the space.
void copy_name(wchar_t* target, std::size_t size, const std::wstring& name) {
    std::wcsncpy(target, name.c_str(), size - 1);
    target[size - 1] = 0;
}

// One mixer handle. Its shared pointer keeps the system alive, and what one device writes the
// others see, while the open card belongs to this device alone.
class fake_device final : public mixer_device {
public:
    explicit fake_device(std::shared_ptr<fake_sound_system> system) : system_(std::move(system)) {}

    std::vector<std::wstring> capture_device_names() override {
        std::lock_guard hold(system_->lock);
        std::vector<std::wstring> names;
        for (const auto& device : system_->captures)
            names.push_back(device.name);
        return names;
    }
    // Gives nothing both for a device number out of range and for a capture device without a
    // mixer, which is marked by a negative number.
    std::optional<unsigned> mixer_of_capture_device(unsigned device) override {
        std::lock_guard hold(system_->lock);
        if (device >= system_->captures.size() || system_->captures[device].mixer < 0)
            return std::nullopt;
        return system_->captures[device].mixer;
    }
    unsigned mixer_count() override {
        std::lock_guard hold(system_->lock);
        return static_cast<unsigned>(system_->cards.size());
    }
    bool open(unsigned mixer) override {
        std::lock_guard hold(system_->lock);
        // An unknown mixer number leaves the device closed, even if another card was open before.
        card_ = mixer < system_->cards.size() ? static_cast<int>(mixer) : -1;
        // Counts attempts, including those that fail.
        ++system_->opens;
        return card_ >= 0;
    }
    void close() override { card_ = -1; }

    MMRESULT get_caps(MIXERCAPSW& caps) override {
        std::lock_guard hold(system_->lock);
        if (card_ < 0)
            return MMSYSERR_INVALHANDLE;
        caps = {};
        caps.cDestinations = static_cast<DWORD>(card().destinations.size());
        return MMSYSERR_NOERROR;
    }

    // Finds the line by one of four keys and lets fill() describe it. Other kinds of query get
    // MMSYSERR_INVALFLAG.
    MMRESULT get_line_info(MIXERLINEW& line, DWORD flags) override {
        std::lock_guard hold(system_->lock);
        if (card_ < 0)
            return MMSYSERR_INVALHANDLE;
        if (line.cbStruct != sizeof line)
            return MMSYSERR_INVALPARAM;
        const auto& destinations = card().destinations;
        switch (flags & MIXER_GETLINEINFOF_QUERYMASK) {
        case MIXER_GETLINEINFOF_DESTINATION:
            if (line.dwDestination >= destinations.size())
                return MIXERR_INVALLINE;
            return fill(line, static_cast<int>(line.dwDestination), -1);
        case MIXER_GETLINEINFOF_SOURCE:
            // The destination is checked first, since it is then used as an index.
            if (line.dwDestination >= destinations.size() ||
                line.dwSource >= destinations[line.dwDestination].sources.size())
                return MIXERR_INVALLINE;
            return fill(line, static_cast<int>(line.dwDestination), static_cast<int>(line.dwSource));
        case MIXER_GETLINEINFOF_LINEID:
            if (const auto place = find_line(line.dwLineID))
                return fill(line, place->first, place->second);
            return MIXERR_INVALLINE;
        case MIXER_GETLINEINFOF_COMPONENTTYPE:
            // Looks at destinations only and takes the first match. On the second card of
            // four_cards() a query for speakers gives destination 1, because recording comes first
            // there.
            for (std::size_t destination = 0; destination < destinations.size(); ++destination)
                if (destinations[destination].line.type == line.dwComponentType)
                    return fill(line, static_cast<int>(destination), -1);
            return MIXERR_INVALLINE;
        }
        return MMSYSERR_INVALFLAG;
    }

    MMRESULT get_line_controls(MIXERLINECONTROLSW& query, DWORD flags) override {
        std::lock_guard hold(system_->lock);
        if (card_ < 0)
            return MMSYSERR_INVALHANDLE;
        if (query.cbStruct != sizeof query || query.cbmxctrl != sizeof(MIXERCONTROLW) || !query.pamxctrl)
            return MMSYSERR_INVALPARAM;
        const auto place = find_line(query.dwLineID);
        if (!place)
            return MIXERR_INVALLINE;
        const fake_line& line = line_at(place->first, place->second);
        switch (flags & MIXER_GETLINECONTROLSF_QUERYMASK) {
        case MIXER_GETLINECONTROLSF_ALL:
            // The caller must ask for exactly as many controls as the line has, as reported in
            // cControls; the loop below writes that many entries.
            if (query.cControls != line.controls.size())
                return MMSYSERR_INVALPARAM;
            for (std::size_t index = 0; index < line.controls.size(); ++index)
                describe(query.pamxctrl[index], *place, static_cast<int>(index));
            return MMSYSERR_NOERROR;
        case MIXER_GETLINECONTROLSF_ONEBYTYPE:
            // With several controls of the type, the first one is described.
            for (std::size_t index = 0; index < line.controls.size(); ++index)
                if (line.controls[index].type == query.dwControlType) {
                    describe(*query.pamxctrl, *place, static_cast<int>(index));
                    return MMSYSERR_NOERROR;
                }
            return MIXERR_INVALCONTROL;
        }
        return MMSYSERR_INVALFLAG;
    }

    MMRESULT get_control_details(MIXERCONTROLDETAILS& details, DWORD flags) override {
        return exchange(details, flags & MIXER_GETCONTROLDETAILSF_QUERYMASK, false);
    }
    MMRESULT set_control_details(MIXERCONTROLDETAILS& details, DWORD flags) override {
        // Values are the one thing that can be set. The matching "get" constant is passed on, so
        // exchange() needs to know a single set of query codes.
        if ((flags & MIXER_SETCONTROLDETAILSF_QUERYMASK) != MIXER_SETCONTROLDETAILSF_VALUE)
            return MMSYSERR_INVALFLAG;
        return exchange(details, MIXER_GETCONTROLDETAILSF_VALUE, true);
    }

private:
    // Usable only while a card is open. This and the helpers below take no lock; the public
    // methods check the card and hold the lock before they call them.
    fake_card& card() const { return system_->cards[card_]; }
    fake_line& line_at(int destination, int source) const {
        auto& target = card().destinations[destination];
        return source < 0 ? target.line : target.sources[source];
    }

    // Compares the id with that of each existing line instead of decoding it, so an id that
    // belongs to no line gives nothing.
    std::optional<std::pair<int, int>> find_line(DWORD id) const {
        const auto& destinations = card().destinations;
        // The sizes are cast to int for the sake of the inner loop: compared with an unsigned
        // size, its starting value of -1 would become huge and the loop would never run.
        for (int destination = 0; destination < static_cast<int>(destinations.size()); ++destination)
            for (int source = -1; source < static_cast<int>(destinations[destination].sources.size()); ++source)
                if (line_id_of(destination, source) == id)
                    return std::pair(destination, source);
        return std::nullopt;
    }

    MMRESULT fill(MIXERLINEW& out, int destination, int source) const {
        const fake_line& line = line_at(destination, source);
        out.dwDestination = destination;
        out.dwSource = source < 0 ? 0 : source;
        out.dwLineID = line_id_of(destination, source);
        out.fdwLine = MIXERLINE_LINEF_ACTIVE | (source < 0 ? 0 : MIXERLINE_LINEF_SOURCE);
        out.dwComponentType = line.type;
        out.cChannels = line.channels;
        // Only a destination has connections, namely its sources.
        out.cConnections = source < 0 ? static_cast<DWORD>(card().destinations[destination].sources.size()) : 0;
        out.cControls = static_cast<DWORD>(line.controls.size());
        copy_name(out.szShortName, MIXER_SHORT_NAME_CHARS, line.name);
        copy_name(out.szName, MIXER_LONG_NAME_CHARS, line.name);
        return MMSYSERR_NOERROR;
    }

    void describe(MIXERCONTROLW& out, std::pair<int, int> place, int index) const {
        const fake_control& control = line_at(place.first, place.second).controls[index];
        // Assigning the whole structure also clears the fields that aren't named, so nothing of
        // the caller's old content remains.
        out = {.cbStruct = sizeof out,
               .dwControlID = control_id_of(place.first, place.second, index),
               .dwControlType = control.type};
        // A control with items, such as a recording selection, is always reported as uniform as
        // well as multiple.
        out.fdwControl = (control.uniform ? MIXERCONTROL_CONTROLF_UNIFORM : 0) |
                         (items_of(control) ? MIXERCONTROL_CONTROLF_MULTIPLE | MIXERCONTROL_CONTROLF_UNIFORM : 0);
        out.cMultipleItems = items_of(control);
        out.Bounds.dwMinimum = control.minimum;
        out.Bounds.dwMaximum = control.maximum;
    }

    // Checks the request as strictly as the system does, then copies the values in or out.
    MMRESULT exchange(MIXERCONTROLDETAILS& details, DWORD query, bool write) {
        std::lock_guard hold(system_->lock);
        if (card_ < 0)
            return MMSYSERR_INVALHANDLE;
        if (details.cbStruct != sizeof details || !details.paDetails)
            return MMSYSERR_INVALPARAM;
        const int index = static_cast<int>(details.dwControlID & 0xFF);
        const DWORD line_code = details.dwControlID >> 8;
        // Undoes control_id_of: 0x4301 has line code 67, so 67 / 64 = 1 is the destination and 67
        // % 64 - 1 = 2 the source. Line code 0 gives source -1, the destination itself.
        const int destination = static_cast<int>((line_code - 0) / 64), source = static_cast<int>(line_code % 64) - 1;
        // The destination is tested before it is used as an index. Source -1 passes, as it stands
        // for a line that exists.
        if (destination >= static_cast<int>(card().destinations.size()) ||
            source >= static_cast<int>(card().destinations[destination].sources.size()))
            return MIXERR_INVALCONTROL;
        fake_line& line = line_at(destination, source);
        if (index >= static_cast<int>(line.controls.size()))
            return MIXERR_INVALCONTROL;
        fake_control& control = line.controls[index];
        const DWORD channels = channels_of(control, line), items = items_of(control);
        if (details.cChannels != channels || details.cMultipleItems != items)
            return MMSYSERR_INVALPARAM;
        // One value per channel and item; a control without items counts as having one. A uniform
        // selection among four sources has 1 * 4 = 4 values, a two-channel volume has 2.
        const std::size_t count = static_cast<std::size_t>(channels) * (items ? items : 1);
        // Reached by reading only, as set_control_details passes the value query.
        if (query == MIXER_GETCONTROLDETAILSF_LISTTEXT) {
            if (!items || details.cbDetails != sizeof(MIXERCONTROLDETAILS_LISTTEXTW))
                return MMSYSERR_INVALPARAM;
            auto* texts = static_cast<MIXERCONTROLDETAILS_LISTTEXTW*>(details.paDetails);
            for (std::size_t entry = 0; entry < count; ++entry) {
                // The texts run through the items once per channel, so the remainder finds the
                // item again for later channels.
                const int item_source = control.item_sources[entry % items];
                // The parameters let a caller get from a list entry to the line it selects: the
                // first is that line's id, the second its component type.
                texts[entry] = {.dwParam1 = line_id_of(destination, item_source),
                                .dwParam2 = card().destinations[destination].sources[item_source].type};
                copy_name(texts[entry].szName, MIXER_LONG_NAME_CHARS,
                          card().destinations[destination].sources[item_source].name);
            }
            return MMSYSERR_NOERROR;
        }
        if (query != MIXER_GETCONTROLDETAILSF_VALUE || details.cbDetails != sizeof(DWORD))
            return MMSYSERR_INVALPARAM;
        auto* values = static_cast<DWORD*>(details.paDetails);
        // Wrong test data, not a wrong request, so it throws instead of returning an error code
        // the tested code might handle.
        if (control.values.size() != count)
            throw std::logic_error("a fake control of the wrong size");
        for (std::size_t entry = 0; entry < count; ++entry)
            if (write)
                control.values[entry] = values[entry];
            else
                values[entry] = control.values[entry];
        return MMSYSERR_NOERROR;
    }

    std::shared_ptr<fake_sound_system> system_;
    // Index of the open card, -1 while closed.
    int card_ = -1;
};

} // namespace

fake_sound_system::fake_sound_system(std::vector<fake_card> made, std::vector<fake_capture_device> devices)
    : cards(std::move(made)), captures(std::move(devices)) {}

void fake_sound_system::install() {
    auto self = shared_from_this();
    // The factory holds a shared pointer, so the system lives as long as the factory stays in use.
    // shared_from_this() requires that the system is already owned by one, as four_cards()
    // provides.
    use_mixer_devices([self] { return self->make_device(); });
}

// Each call gives a new, closed device on the same system.
std::unique_ptr<mixer_device> fake_sound_system::make_device() {
    return std::make_unique<fake_device>(shared_from_this());
}

namespace {

// Uses at(), so a wrong position in a test throws instead of reaching outside the vectors.
fake_line& line_of(std::vector<fake_card>& cards, int card, int destination, int source) {
    auto& target = cards.at(card).destinations.at(destination);
    return source < 0 ? target.line : target.sources.at(source);
}

fake_control& control_of(fake_line& line, DWORD type) {
    for (auto& control : line.controls)
        if (control.type == type)
            return control;
    throw std::logic_error("the fake line has no such control");
}

} // namespace

std::vector<DWORD> fake_sound_system::values(int card, int destination, int source, DWORD type) const {
    std::lock_guard hold(lock);
    // The cast is there because line_of takes the cards as non-const; the values are only copied
    // out.
    return control_of(line_of(const_cast<std::vector<fake_card>&>(cards), card, destination, source), type).values;
}

// Replaces the whole list, so it must hold as many values as the control has channels times items;
// otherwise the next value request through a device throws.
void fake_sound_system::set_values(int card, int destination, int source, DWORD type, std::vector<DWORD> values) {
    std::lock_guard hold(lock);
    control_of(line_of(cards, card, destination, source), type).values = std::move(values);
}

// Gives one value if uniform, otherwise two equal ones, which fits a line of two channels.
fake_control volume(DWORD value, DWORD maximum, bool uniform) {
    return {.type = MIXERCONTROL_CONTROLTYPE_VOLUME,
            .maximum = maximum,
            .uniform = uniform,
            .values = std::vector<DWORD>(uniform ? 1 : 2, value)};
}

fake_control mute(bool muted) {
    return {.type = MIXERCONTROL_CONTROLTYPE_MUTE, .maximum = 1, .values = {muted ? 1u : 0u}};
}

// Both lists hold source numbers, not positions in the list. Sources {0, 1, 2} with {1} selected
// give the values {0, 1, 0}; an empty selection leaves them all 0.
fake_control selection(DWORD type, std::vector<int> sources, std::vector<int> selected) {
    fake_control control{
        .type = type, .maximum = 1, .values = std::vector<DWORD>(sources.size(), 0), .item_sources = sources};
    for (int chosen : selected)
        for (std::size_t item = 0; item < sources.size(); ++item)
            if (sources[item] == chosen)
                control.values[item] = 1;
    return control;
}

// Four cards that differ where mixer code has to decide: order of destinations, kind of selection,
// value range and missing controls. Tests address cards, destinations and sources by their
// position here, so reordering them changes what those tests reach.
std::shared_ptr<fake_sound_system> four_cards() {
    constexpr DWORD speakers = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, wave_in = MIXERLINE_COMPONENTTYPE_DST_WAVEIN;
    constexpr DWORD cd = MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, microphone = MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE;
    constexpr DWORD wave = MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, line_in = MIXERLINE_COMPONENTTYPE_SRC_LINE;
    constexpr DWORD mix = MIXERLINE_COMPONENTTYPE_SRC_ANALOG;
    constexpr DWORD mixer_control = MIXERCONTROL_CONTROLTYPE_MIXER, mux = MIXERCONTROL_CONTROLTYPE_MUX;
    auto plain = [](DWORD type, const wchar_t* name) { return fake_line{type, name, {volume(), mute()}}; };

    // Speakers first, and a recording selection of the mixer type, with the CD chosen. The
    // recording microphone has a volume but no mute.
    fake_card alpha{{
        {{speakers, L"Alpha Master", {volume(40000), mute()}},
         {plain(cd, L"CD Audio"), plain(microphone, L"Microphone"), plain(wave, L"Wave"), plain(line_in, L"Line In")}},
        {{wave_in, L"Alpha Recording", {selection(mixer_control, {0, 1, 2, 3}, {0})}},
         {plain(cd, L"CD Audio"), fake_line{microphone, L"Microphone", {volume(20000)}}, plain(line_in, L"Line In"),
          plain(mix, L"Stereo Mix")}},
    }};
    // Recording comes before the speakers here, and its selection is of the mux type, set to
    // Stereo Mix. The speakers have two microphone lines: the first with a mute and no volume, the
    // second already muted.
    fake_card beta{{
        {{wave_in, L"Beta Recording", {selection(mux, {0, 1, 2}, {1})}},
         {plain(line_in, L"Line In"), plain(mix, L"Stereo Mix"), plain(microphone, L"Microphone")}},
        {{speakers, L"Beta Master", {volume(30000)}},
         {fake_line{microphone, L"Microphone", {mute()}}, plain(wave, L"Wave"),
          fake_line{microphone, L"Microphone 2", {volume(), mute(true)}}}},
    }};
    // Playback only: this card has no recording destination at all.
    fake_card hdmi{{{{speakers, L"HDMI", {volume()}}, {plain(wave, L"Wave")}}}};
    // Lines with a single volume for all channels, a maximum of 100 and no mute.
    auto narrow = [](DWORD type, const wchar_t* name) { return fake_line{type, name, {volume(50, 100, true)}}; };
    // The recording selection starts with nothing chosen, so both its values are 0.
    fake_card gamma{{
        {{speakers, L"Gamma Master", {volume(80, 100, true)}}, {narrow(wave, L"Wave"), narrow(line_in, L"Line In")}},
        {{wave_in, L"Gamma Recording", {selection(mux, {0, 1}, {})}},
         {narrow(line_in, L"Line In"), narrow(mix, L"Stereo Mix")}},
    }};
    // The third capture device belongs to mixer 3, not 2, because the HDMI card has no capture
    // device; code that takes one number for the other picks the wrong card.
    return std::make_shared<fake_sound_system>(
        std::vector<fake_card>{alpha, beta, hdmi, gamma},
        std::vector<fake_capture_device>{{L"Alpha In", 0}, {L"Beta In", 1}, {L"Gamma In", 3}});
}
