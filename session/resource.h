#pragma once

#define IDD_RECORD 104
#define IDR_RECORD_SKIN 105
