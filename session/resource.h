#pragma once

#define IDD_RECORD 104
#define IDR_RECORD_SKIN 105
#define IDD_CAST 103
#define IDR_CAST_SKIN 106
#define IDD_SCHEDULE 116

// The voice effect window
#define IDD_EFFECT 108
