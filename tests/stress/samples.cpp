#include "tests/stress/samples.h"

#include "common/core/text.h"
#include "tests/kit/files.h"
#include "tests/plugins/input/archive/archive_fixtures.h"
#include "tests/plugins/input/http/icy_block.h"
#include "tests/stress/readers.h"

using namespace std::string_literals;

namespace {

const std::string id3_frames = R"(
from mutagen.id3 import ID3, APIC, COMM, TCON, TDRC, TIT2, TPE1, TRCK, TXXX, USLT
tag = ID3()
for frame in [TIT2(1, '제목'), TPE1(0, 'artist'), TCON(0, '(17)Rock'), TRCK(0, '7/9'), TDRC(0, '1999'),
              COMM(1, 'kor', '', '말'), USLT(1, 'kor', 'd', '가사'), TXXX(0, 'replaygain_track_gain', '-6.2 dB'),
              APIC(0, 'image/png', 3, '', b'\xff\xe0' * 20)]:
    tag.add(frame)
)";
const std::string id3v23 = id3_frames + "tag.save(file, v1=2, v2_version=3, padding=lambda _: 20)";
const std::string id3v24 = id3_frames + "tag.save(file, v2_version=4, padding=lambda _: 0)";
const std::string ape = R"(
from mutagen.apev2 import APEv2, APEValue, BINARY
tag = APEv2()
tag.update({'Title': '제목', 'Track': '7', 'replaygain_track_gain': '-6.2 dB', 'Cover': APEValue(b'x' * 40, BINARY)})
tag.save(file)
)";

kit::sound short_sound() {
    return kit::tones({440, 3000}, 0.25);
}

std::string tagged(const std::wstring& file, const std::string& tagger) {
    if (!tagger.empty())
        kit::python("file = sys.argv[1]\n" + tagger, {file});
    return kit::read_file(file);
}

sample encoded(const char* name, const wchar_t* extension, kit::command options = {}, std::string tagger = "") {
    if (tagger.empty())
        options = options + kit::command{"-metadata", "title=제목", "-metadata", "track=7"};
    return {name, extension, use_tracks,
            [=] { return tagged(kit::fixtures::encoded(extension, short_sound(), options), tagger); }};
}

std::wstring small_ogg() {
    return kit::fixtures::ogg({{"TITLE", "제목"}, {"replaygain_track_gain", "-6.2 dB"}}, short_sound());
}

archive_members small_members() {
    return {{L"노래.wav", kit::fixtures::wav(kit::tone(441, 0.01))}, {L"b.mp3", kit::fixtures::mp3(short_sound())}};
}

// The text may refer to "a.wav".
sample text(const char* name, const wchar_t* extension, decltype(sample::use) use, std::string bytes) {
    return {name, extension, use, [=] {
                kit::fixtures::named(L"a.wav", kit::fixtures::wav(short_sound()));
                return bytes;
            }};
}

constexpr const wchar_t* cue_sheet = LR"(REM GENRE Rock
REM DATE 1999
REM REPLAYGAIN_ALBUM_GAIN -6.2 dB
PERFORMER "가수"
TITLE "앨범"
FILE "a.wav" WAVE
  TRACK 01 AUDIO
    TITLE "하나"
    INDEX 01 00:00:00
  TRACK 02 AUDIO
    PERFORMER guest
    INDEX 00 00:00:05
    INDEX 01 00:00:09
FILE a.wav WAVE
  TRACK 03 AUDIO
    INDEX 01 00:00:00
)";

std::string short_mp3() {
    return kit::read_file(kit::fixtures::mp3(short_sound()));
}

std::string station_reply() {
    constexpr std::size_t interval = 200;
    const std::string audio = short_mp3();
    std::string reply = "ICY 200 OK\r\nicy-name:radio\r\nicy-br:128\r\nicy-metaint:200\r\n"
                        "Content-Type: audio/mpeg\r\n\r\n";
    for (std::size_t at = 0; at < audio.size(); at += interval)
        reply += audio.substr(at, interval) + icy_block("StreamTitle='" + std::to_string(at) + "';StreamUrl='';");
    return reply;
}

// A block after every byte of the audio, its title changing in each.
std::string flooding_station_reply() {
    const std::string audio = short_mp3();
    std::string reply = "ICY 200 OK\r\nicy-name:radio\r\nicy-metaint:1\r\nContent-Type: audio/mpeg\r\n\r\n";
    for (std::size_t at = 0; at < audio.size(); ++at)
        reply += audio[at] + icy_block("StreamTitle='" + std::to_string(at) + "';");
    return reply;
}

std::string chunked_reply(const char* type, const std::string& audio) {
    constexpr std::size_t chunk_size = 500;
    std::string reply = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Type: " + std::string(type) + "\r\n";
    for (std::size_t at = 0; at < audio.size(); at += chunk_size) {
        const std::string chunk = audio.substr(at, chunk_size);
        reply += to_utf8(format_wide(L"\r\n%x;a=b\r\n", unsigned(chunk.size()))) + chunk;
    }
    return reply + "\r\n0\r\n\r\n";
}

// No encoder writes stream version 7 any more: a header for 100 frames, and noise.
std::string old_musepack() {
    return std::string("MP+\x07\x64\0\0\0\0\0\xA0\x5F", 12) + std::string(16, '\0') + kit::to_pcm(kit::noise(0.02));
}

// An ID3v2.3 tag whose texts are EUC-KR bytes, as old Korean taggers wrote them.
std::string legacy_id3v23() {
    const std::string title = "\x01\xFF\xFE\x00\xAC\x00\x00"s, artist = "\0\xB0\xA1\xB3\xAA"s;
    auto frame = [](const std::string& id, const std::string& body) {
        return id + std::string{0, 0, 0, char(body.size())} + std::string(2, '\0') + body;
    };
    const std::string frames = frame("TIT2", title) + frame("TPE1", artist) + frame("TCON", "\0(13)"s) +
                               frame("TXXX", "\0replaygain_track_gain\0-6.2 dB"s) + frame("COMM", "\0kor\0said"s);
    return "ID3\x03\0\0\0\0\0"s + char(frames.size()) + frames + short_mp3();
}

// A body that a directory server sends.
sample directory(const char* name, std::string bytes) {
    return {name, L"http", use_directory_answer, [=] { return bytes; }, 1000};
}

sample reply(const char* name, std::function<std::string()> make_bytes) {
    return {name, L"http", use_reply, std::move(make_bytes), 1000};
}

} // namespace

const std::vector<sample>& samples() {
    static const std::vector<sample> all = {
        {"musepack", L"mpc", use_tracks, [] { return tagged(kit::fixtures::mpc(short_sound()), ape); }, 12000},
        {"musepack_7", L"mpc", use_tracks, old_musepack},
        encoded("aac", L"aac", {}, id3v23),
        encoded("m4a", L"m4a"),
        encoded("mp3_id3v23", L"mp3", {}, id3v23),
        encoded("mp3_id3v24", L"mp3", {"-q:a", 5}, id3v24),
        encoded("mp2_ape", L"mp2", {}, ape),
        encoded("tta", L"tta", {}, ape),
        encoded("wma", L"wma"),
        encoded("wav", L"wav"),
        encoded("adpcm", L"wav", {"-c:a", "adpcm_ms"}),
        encoded("flac", L"flac", {"-metadata_header_padding", 0}),
        encoded("ogg_flac", L"oga"),
        encoded("ac3", L"ac3"),
        encoded("dts", L"dts", {"-strict", -2}),
        {"vorbis", L"ogg", use_tracks, [] { return kit::read_file(small_ogg()); }},
        {"vorbis_chain", L"ogg", use_tracks, [] { return kit::read_file(small_ogg()) + kit::read_file(small_ogg()); }},
        {"zip", L"zip", use_tracks, [] { return kit::read_file(zip_of(small_members())); }},
        {"rar", L"rar", use_tracks, [] { return kit::read_file(rar_of(small_members())); }},
        {"extract_aac", L"aac", use_extracts,
         [] { return tagged(kit::fixtures::encoded(L"aac", short_sound()), id3v23); }},
        {"extract_ac3", L"ac3", use_extracts,
         [] { return kit::read_file(kit::fixtures::encoded(L"ac3", short_sound())); }},
        {"extract_mp3", L"mp3", use_extracts, [] { return tagged(kit::fixtures::mp3(short_sound()), id3v24); }},
        {"extract_ogg", L"ogg", use_extracts, [] { return kit::read_file(small_ogg()); }},
        text("cue_ansi", L"cue", use_tracks, to_ansi(cue_sheet)),
        text("cue_utf8", L"cue", use_tracks, "\xEF\xBB\xBF" + to_utf8(cue_sheet)),
        text("cue_legacy", L"cue", use_legacy_charsets, to_ansi(cue_sheet)),
        text("cue_utf32", L"cue", use_tracks, encode_text(cue_sheet, {file_encoding::utf32_le, true})),
        {"mp3_legacy_id3v23", L"mp3", use_legacy_charsets, legacy_id3v23},
        text("m3u", L"m3u", use_playlist, to_ansi(L"#EXTM3U\r\n#EXTINF:12,가수 - 제목\r\na.wav\r\n..\\없음.mp3\r\n")),
        text("m3u8", L"m3u8", use_playlist,
             "\xEF\xBB\xBF#EXTINF:-1,라디오\nhttp://127.0.0.1:1/\n./a.wav\ninput.m3u8\n"),
        text("pls", L"pls", use_playlist,
             "[playlist]\nFile1=a.wav\nTitle1=one\nLength1=12\nFile2=input.pls\nNumberOfEntries=2\nVersion=2\n"),
        text("asx", L"asx", use_playlist,
             "<ASX version=\"3.0\">\n<Entry>\n<Title>a &amp; b</Title>\n<Ref href=\"a.wav\"/>\n</Entry>\n</ASX>\n"),
        text("asx_utf16", L"asx", use_playlist,
             encode_text(L"<asx>\r<entry><ref href='a.wav'/><ref/></entry><!-- <ref href=b> -->\r</asx>",
                         {file_encoding::utf16_be, false})),
        text("wpl", L"wpl", use_playlist,
             "<?wpl version=\"1.0\"?>\n<smil><body><seq>\n<media src=\"&#97;.wav\"/>\n</seq></body></smil>\n"),
        text("vpl", L"vpl", use_playlist,
             "<?xml version='1.0' encoding='UTF-8'?><playlist><file path='a.wav' time='1.5' channel='2' bitrate='128' "
             "samplerate='44100' title='제목' track='7' track_gain='-6.2'/><file path='1|a.wav|b.cue' subtrack='1'/>"
             "</playlist>"),
        text("settings", L"ini", use_settings,
             "; note\r\n[other]\r\nx=1\r\n[app]\r\nvolume=800\r\nname=이름\r\ngain=0.5"),
        text("presets", L"xml", use_presets,
             "<?xml version='1.0'?><equalizer><name>Rock<preamp>-25</preamp><eq1>30</eq1><eq2>5</eq2></name>"
             "<name>재즈<eq1>7</eq1></name></equalizer>"),
        text("library", L"xml", use_library,
             "<?xml version='1.0' encoding='UTF-8'?><library><folder><path>C:\\음악</path></folder><file>"
             "<path artist='가수' title='a &amp; b' track='3' length='215.500000' replaygain_track_gain='-6.120000' "
             "subtrack='1'>C:\\음악\\a.mp3</path><path/></file><note kind='x'>kept</note></library>"),
        text("library_data", L"xml", use_library_data,
             "<?xml version='1.0' encoding='UTF-8'?><favorates><album key='{k}' artist='가수' title='a &amp; b'>"
             "<path track='3' length='215.500000' subtrack='1'>C:\\음악\\a.mp3</path><path/></album>"
             "<cast name='방송' path='http://a.example/?x=1&amp;y=2'/><source type='2' path='C:\\' dest='%title%' "
             "keyword='a|b' keytype='1' sort='%artist%'/><recent-path>C:\\</recent-path><result>"
             "<path artist='a'>C:\\b.mp3</path></result></favorates>"),
        directory("icecast_directory",
                  "<?xml version='1.0' encoding='UTF-8'?><directory><entry><server_name>방송</server_name>"
                  "<listen_url>http://a.example/live</listen_url><genre>Rock</genre><bitrate>128</bitrate></entry>"
                  "</directory>"),
        directory("shoutcast_directory",
                  "<stationlist><tunein base='/sbin/tunein-station.pls'/><station name='방송' mt='audio/mpeg' id='7' "
                  "br='128' genre='Pop' ct='곡' lc='10'/></stationlist>"),
        directory("ranking_directory",
                  to_ansi(L"<html><table><tr><th>순위</th><th>방송국명</th><th>평균청취수</th><th>최대청취수</th></tr>"
                          L"</table><table><tr><td>1</td><td>-</td><td>방송</td><td>1,234명</td><td>-</td><td>-</td>"
                          L"<td>-</td><td>-</td><td>-</td><td><a href='http://r.example/a.pls'>듣기</a></td></tr>"
                          L"<tr><td>[1] [2]</td></tr></table></html>")),
        {"bind_folders", L"xml", use_bind_folders,
         [] {
             kit::fixtures::named(L"a.wav", kit::fixtures::wav(short_sound()));
             return "<?xml version='1.0' encoding='UTF-8'?><bindfolder><bind key='{k}' name='묶음 &amp; b'><folder "
                    "path='" +
                    to_utf8(kit::temp_path(L"")) +
                    "' sub='yes'/><folder path='C:\\없음' sub='no'/>"
                    "<filtering use='yes' dest='$fname(%file%)' keyword='a|' type='0'/></bind>"
                    "<bind key='{j}' name='둘'><filtering use='yes' dest='$len(%file%)' type='2'/></bind></bindfolder>";
         }},
        text("menus", L"xml", use_menu_file,
             "<?xml version='1.0' encoding='UTF-8'?><Menu><file><node type='2' alias='끝|종료&#9;Ctrl+Q'>종료\tAlt+F4"
             "</node><node type='0' alias='열기|파일'>파일 열기\tL</node><node type='0' alias='-'>-</node></file>"
             "<play><node type='3' alias='재생'>재생\tX</node><node type='3'>무작위 재생</node></play>"
             "<playlist><node type='8' alias='x|y|z'>gone</node></playlist></Menu>"),
        text("actions", L"xml", use_action_file,
             "<?xml version='1.0' encoding='UTF-8'?><Action>"
             "<node action_key='{C778F11F-A3C3-42BB-A9BC-08EB898BFB84}' pos='0'>Ctrl+Shift+F5</node>"
             "<node action_key='{c778f11f-a3c3-42bb-a9bc-08eb898bfb84}' pos='2'>Alt+Nonsense</node>"
             "<node action_key='{E41753C1-3968-450F-83EE-1F3A6665377C}' pos='1'>F9</node></Action>"),
        text("hotkeys", L"xml", use_hotkey_file,
             "<?xml version='1.0' encoding='UTF-8'?><Hotkey><enable>1</enable>"
             "<node type='3' name='재생&#9;X'>Ctrl+Alt+Shift+F11</node>"
             "<node type='2' name='종료&#9;Alt+F4'>Ctrl+Alt+Shift+F12</node>"
             "<node type='0' name='파일 열기&#9;L'>Win+Nonsense</node></Hotkey>"),
        reply("http_station", station_reply),
        reply("http_title_after_every_byte", flooding_station_reply),
        {"ripper_station", L"http", use_ripper_reply, station_reply, 1000},
        reply("http_chunked_ogg", [] { return chunked_reply("application/ogg", kit::read_file(small_ogg())); }),
        reply("http_chunked_aac",
              [] { return chunked_reply("audio/aac", kit::read_file(kit::fixtures::encoded(L"aac", short_sound()))); }),
        {"cddb_entry", L"http", use_cddb_reply,
         [] {
             return "HTTP/1.0 200 OK\r\n\r\n210 rock 09001e03\r\n# xmcd\r\n# Track frame offsets:\r\n#\t150\r\n"
                    "# Disc length: 12 seconds\r\n# Submitted via: tool 1.0\r\nDISCID=09001e03\r\n"
                    "DTITLE=A / B\r\nTTITLE0=x\\ny\r\nEXTT0=\r\n127.0.0.1 http 80 /c N000.00 W000.00 d\r\n.\r\n";
         },
         1000},
        {"broadcast_server_answer", L"http", use_server_answer,
         [] {
             return std::string(
                 "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<html><body>3,1,10,32</body></html>");
         },
         1000},
        {"cast_server_request", L"http", use_cast_request,
         [] {
             return "SOURCE /live.mp3 HTTP/1.0\r\nAuthorization: Basic c291cmNlOmhhY2ttZQ==\r\nContent-Type: "
                    "audio/mpeg\r\n"
                    "ice-name: a\r\n\r\n" +
                    kit::read_file(kit::fixtures::mp3(short_sound())).substr(0, 4000);
         },
         1000},
        {"cast_server_settings", L"xml", use_cast_server_settings,
         [] {
             return std::string("<icecast><hostname>127.0.0.1</hostname><limits><clients>2</clients></limits>"
                                "<authentication><source-password>hackme</source-password></authentication>"
                                "<listen-socket><port>8000</port></listen-socket></icecast>");
         },
         1000},
        reply("http_redirect",
              [] { return "HTTP/1.0 302 Found\r\nLocation: /a/../b?c=1\r\nContent-Length: 5\r\n\r\nmoved"; }),
    };
    return all;
}
