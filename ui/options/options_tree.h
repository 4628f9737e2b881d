// The labels of the options dialog, in order. Pages that no label names are reached through the plug-in lists.
#pragma once

enum class page_layout {
    // Above the buttons that reset and save it.
    settings,
    // Without those buttons; a category's list takes their room too.
    overview,
    category,
};

struct options_label {
    const wchar_t* text;
    const wchar_t* page_name;
    page_layout layout = page_layout::settings;
    // The labels that follow hang under it.
    bool is_top_level = false;
};

inline constexpr options_label options_tree[] = {
    {L"일반 설정", L"general", page_layout::settings, true},
    {L"파일 연결", L"File Types"},
    {L"글로벌 핫키", L"hotkey"},
    {L"메뉴 / 단축키", L"menu"},
    {L"액션", L"actions"},
    {L"자동 업데이트", L"update"},
    {L"재생 목록창", L"display"},
    {L"플러그인", L"plugins", page_layout::overview, true},
    {L"재생 일반", L"playback_general"},
    {L"재생 고급", L"playback_advance"},
    {L"라이브러리", L"library"},
    {L"스트림", L"stream", page_layout::category},
    {L"입력", L"Input", page_layout::category},
    {L"출력", L"Output", page_layout::category},
    {L"DSP", L"dsp manager"},
    {L"녹음 장치", L"record device"},
    {L"녹음 저장", L"record"},
    {L"방송", L"cast"},
    {L"Effect", L"Effect", page_layout::category},
    {L"Filter", L"Filter", page_layout::category},
    {L"FFT", L"FFT", page_layout::category},
    {L"기타", L"Others", page_layout::category},
};
