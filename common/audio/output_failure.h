// What the player says wherever it plays and its output cannot be made, or cannot open for a track's audio.
#pragma once

inline constexpr const wchar_t* output_failure_text =
    L"출력콤포넌트를 생성할 수 없거나 해당 트랙의 오디오 형식을 출력할수 없습니다";
