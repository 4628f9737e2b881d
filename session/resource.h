#pragma once

#define IDD_RECORD 104
#define IDR_RECORD_SKIN 105
#define IDD_CAST 103
#define IDR_CAST_SKIN 106
#define IDD_SCHEDULE 116
// The capture device page and the record mixer dialog
#define IDD_RECORD_DEVICE_PAGE 120
#define IDD_RECORD_MIXER 107
#define IDC_RECORD_MIXER_LIST 1053
#define IDC_RECORD_MIXER_SCROLL 1054

// The voice effect window
#define IDD_EFFECT 108
