// The texts with which a network stream says, as a station title (`stream_title_kind::station`), why it could not be
// opened. A listener tells them from a station's name by these texts, and may show one in the place of the player's
// own words for a failed open.
#pragma once

#include <algorithm>
#include <iterator>
#include <string_view>

namespace stream_failure {

inline constexpr const wchar_t* bad_address = L"주소형식이 잘못되었습니다";
inline constexpr const wchar_t* ipv6_address = L"IPv6 주소는 지원하지 않습니다";
inline constexpr const wchar_t* secure_address = L"보안 주소(https://)는 지원하지 않습니다";
inline constexpr const wchar_t* unknown_host = L"주소를 찾을 수 없습니다";
inline constexpr const wchar_t* cannot_connect = L"접속할 수 없습니다";
inline constexpr const wchar_t* cannot_send = L"서버에 데이터를 보낼수 없습니다";
inline constexpr const wchar_t* no_answer = L"서버가 응답하지 않습니다";
inline constexpr const wchar_t* refused = L"서버가 요청을 거절했습니다";
inline constexpr const wchar_t* too_many_redirects = L"서버가 다른 주소로 너무 여러 번 넘겼습니다";
inline constexpr const wchar_t* no_audio = L"서버가 소리를 보내지 않습니다";
inline constexpr const wchar_t* too_slow = L"서버가 소리를 너무 느리게 보냅니다";
inline constexpr const wchar_t* connection_lost = L"연결이 끊어졌습니다";
inline constexpr const wchar_t* cannot_decode = L"지원하지 않는 형식이거나 손상된 스트림입니다";

inline bool is_failure(std::wstring_view text) {
    constexpr const wchar_t* all[] = {bad_address, ipv6_address,    secure_address, unknown_host,       cannot_connect,
                                      cannot_send, no_answer,       refused,        too_many_redirects, no_audio,
                                      too_slow,    connection_lost, cannot_decode};
    return std::any_of(std::begin(all), std::end(all), [&](const wchar_t* known) { return text == known; });
}

} // namespace stream_failure
