"""The lyrics window: a frame that stretches around a light page, with the title written in by the program."""
from canvas import Rect
from palette import *
from sheet import *
from widgets import *

# The smallest window, cut into thirds at a strip in each direction that looks the same all along.
SIZE = 200
SPLIT = 100
STRIP = 4
TITLE = 22  # the program writes at y 7 in a 14-pixel line


def lyrics_sheet():
    backdrop = window(SIZE, SIZE, title_bar=TITLE)
    # The page lies under the browser or the edit, which stand at (18, 32) and leave 18 and 22 pixels around them.
    backdrop.rounded(Rect(14, 28, SIZE - 14, SIZE - 18), 4, EDGE)
    backdrop.fill(Rect(16, 30, SIZE - 16, SIZE - 20), PAPER)
    resize_grip(backdrop)

    sheet = Sheet("lyrics", (SIZE, SIZE + 12), backdrop)
    sheet["close"] = sheet.sprite(Rect(SIZE - 14, 5, SIZE - 4, 14), bare_button("close", ALERT))
    columns = [(0, SPLIT), (SPLIT, SPLIT + STRIP), (SPLIT + STRIP, SIZE)]
    sheet["pieces"] = [Rect(left, top, right, bottom) for top, bottom in columns for left, right in columns]
    return sheet
