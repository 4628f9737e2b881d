// The user's own presets: by name in one store, or each in a ".veq" file. All of these show a modal dialog.
#pragma once

void load_named_preset();
void save_named_preset();
void delete_named_preset();
void open_preset_file();
void save_preset_file();
