/*
 * Numbers that tie `preset_dialog` to its dialog template and controls.
 */
#pragma once

#define IDD_PRESETS 101
#define IDC_NAME 1000
#define IDC_PRESETS 1030
#define IDC_ACCEPT 1062
#define IDC_DISMISS 1063
