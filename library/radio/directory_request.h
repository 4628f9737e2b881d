// What the three internet-radio directories share: their server addresses, the download of one answer, and the
// encoding of words put into an address. A download runs on a directory window's worker thread.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

// The settings section "vumo_library.dll" names the servers; these are the defaults.
std::wstring icecast_directory_address();   // the address of "yp.xml"
std::wstring shoutcast_directory_address(); // the address of "sbin/newxml.phtml"
std::wstring shoutcast_tunein_address();    // the server before the tune-in script's path
std::wstring ranking_site_address();        // the site before "/rank/..."; it has no default
void set_ranking_site_address(const std::wstring& address);

// The answer's body, or nothing when the server cannot be reached, answers with an error, sends more than a directory
// could hold, or `stop` is raised. A server that sends nothing for a few seconds is given up; `stop` is seen between
// reads.
std::optional<std::string> fetch_directory_answer(const std::wstring& address, const std::atomic<bool>& stop);
// Whether the last fetch on this thread was given up because the server had fallen silent.
bool last_directory_fetch_fell_silent();

// An address that a player may open: http://, mms:// and its kin, with a host, and without blanks or control
// characters.
bool is_station_address(std::wstring_view address);
