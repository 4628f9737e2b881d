/*
 * Announces the FFmpeg input and tag, their description and their file types through
 * namespace-scope objects, whose constructors do the work during static initialisation; nothing
 * here is called by name.
 */
#include "contracts/component_info.h"
#include "contracts/file_type_record.h"
#include "plugins/input/ffmpeg/ffmpeg_formats.h"

namespace {

factory_component_registrar<ffmpeg_input> input_record;
factory_component_registrar<ffmpeg_tag> tag_record;
component_info_registrar info_record(L"WAV/FLAC/AC-3/DTS Decoder", L"1.0",
                                     L"VuMo WAV/FLAC/AC-3/DTS Decoder (Based FFmpeg)");
file_type_registrar dts_record(file_type::audio, L"DTS Audio", L"*.dts");
file_type_registrar ac3_record(file_type::audio, L"AC-3 Audio", L"*.ac3");
// FLAC in an Ogg container is covered by *.oga alone.
file_type_registrar flac_record(file_type::audio, L"FLAC", L"*.flac;*.oga");
file_type_registrar wave_record(file_type::audio, L"Wave File", L"*.wav");

} // namespace
