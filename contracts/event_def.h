// Something that can happen, which the user can pick by its description. Ids are not unique; the objects are.
#pragma once

#include "contracts/component.h"

class event_def : public component {
public:
    static constexpr GUID kind = make_guid("{2566A521-3341-4DDD-A4C1-B710BC28A566}");

    virtual const GUID* get_id() = 0;
    virtual const wchar_t* get_description() = 0;
};

class constant_event_def : public static_component<event_def> {
public:
    constant_event_def(const GUID& id, const wchar_t* description) : id_(id), description_(description) {}

    const GUID* get_id() override { return &id_; }
    const wchar_t* get_description() override { return description_; }

private:
    GUID id_;
    const wchar_t* description_;
};

// The main player's transport and track events.
inline constexpr GUID mute_event_id = make_guid("{273603F2-B150-4200-A30C-C802C816CC34}");
inline constexpr GUID volume_event_id = make_guid("{3B597010-F1A8-4683-AFEC-3341BD02686C}");
inline constexpr GUID pause_event_id = make_guid("{4C2FAE25-E376-4A11-9568-22F783E9146B}");
inline constexpr GUID previous_event_id = make_guid("{5A6700A1-DA8F-4E0E-9FE5-838ACA075E69}");
inline constexpr GUID next_event_id = make_guid("{891D7E8E-93FF-493C-A45F-7CA4F426E4AC}");
inline constexpr GUID playlist_finished_event_id = make_guid("{7A9E6B41-3C0C-43CC-85C2-50378C641740}");
inline constexpr GUID stop_event_id = make_guid("{87F49CAC-EDE6-42E0-A9B8-56CE507B55CD}");
inline constexpr GUID play_event_id = make_guid("{0B8C1D08-5523-401A-9DA9-F41CBEC31988}");
inline constexpr GUID seek_event_id = make_guid("{1FDB2B27-2084-49F1-954A-363A9867BE97}");
inline constexpr GUID track_changed_event_id = make_guid("{5CA33FC9-729D-416C-AF1A-DA95BA79A2BD}");
inline constexpr GUID track_started_event_id = make_guid("{A3F74079-0707-424F-A566-C0A81F7B5F73}");
