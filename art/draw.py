"""Draws all artwork, and writes it with the headers that name its rectangles below the given folder."""
from pathlib import Path
import subprocess
import sys

import control_bitmaps
import dialogs
import icons
import list_windows
import lyrics
import main_window
import multichannel
import session_windows
import panels
from sheet import header

SOURCE_TREE = Path(__file__).resolve().parent.parent


class Output:
    def __init__(self, root):
        self.root = root

    def _path(self, name):
        path = self.root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        return path

    def sheets(self, folder, sheets, header_name, purpose):
        for sheet in sheets:
            sheet.canvas.image.save(self._path(f"{folder}/{sheet.name}.png"), optimize=True)
        self._path(header_name).write_bytes(subprocess.check_output(
            ["clang-format", f"--assume-filename={SOURCE_TREE / header_name}"], input=header(purpose, sheets).encode()))

    def bitmaps(self, folder, canvases):
        for name, canvas in canvases.items():
            canvas.image.save(self._path(f"{folder}/{name}.bmp"))

    def icons(self, folder, icons):
        for name, (largest, *smaller) in icons.items():
            largest.save(self._path(f"{folder}/{name}.ico"), append_images=smaller,
                         sizes=[image.size for image in (largest, *smaller)])


def draw_all(output):
    output.sheets("skin/images", [main_window.main_sheet(), main_window.compact_sheet(), panels.equalizer_sheet(),
                                  panels.headphone_sheet(), list_windows.playlist_sheet(),
                                  list_windows.mini_player_sheet(), dialogs.dialog_frame_sheet()],
                  "skin/sheets.h", "Where things stand in the default skin's windows, and in its sheets.")
    output.sheets("skin/images", [dialogs.options_sheet(), dialogs.about_sheet(), dialogs.file_dialog_sheet(),
                                  dialogs.folder_dialog_sheet()],
                  "contracts/skin_sheets.h", "The sheets of the skin provider that other libraries cut up themselves.")
    output.sheets("plugins/dsp/multichannel/images", [multichannel.main_sheet(), multichannel.details_sheet()],
                  "plugins/dsp/multichannel/sheets.h", "Where things stand in the multichannel window.")
    output.sheets("session/images", [session_windows.record_sheet(), session_windows.cast_sheet()],
                  "session/windows/sheets.h", "Where things stand in the record and cast windows.")
    output.sheets("plugins/utility/vumo_lyrics/images", [lyrics.lyrics_sheet()],
                  "plugins/utility/vumo_lyrics/sheets.h", "Where things stand in the lyrics window.")
    output.bitmaps("common/ui/images", control_bitmaps.toolkit_bitmaps())
    output.bitmaps("ui/images", control_bitmaps.player_bitmaps())
    output.bitmaps("plugins/dsp/equalizer2/images", control_bitmaps.equalizer_bitmaps())
    output.icons("ui/images", icons.tray_icons())
    output.icons("host", {"program": icons.program_icon(), "file": icons.file_icon()})


if __name__ == "__main__":
    draw_all(Output(Path(sys.argv[1]) if len(sys.argv) > 1 else SOURCE_TREE))
