"""The pictograms, as SVG on the pixel grid at which they are shown: name -> (width, height, shapes).

Shapes are outlined with a round one-pixel pen; the class "bold" takes a wider pen, and "solid" fills.
"""
from functools import cache
import io
import subprocess

from PIL import Image


def line(path):
    return f'<path d="{path}"/>'


def bold(path):
    return f'<path class="bold" d="{path}"/>'


def solid(path):
    return f'<path class="solid" d="{path}"/>'


def block(x, y, width, height, radius=0):
    return f'<rect class="solid" x="{x}" y="{y}" width="{width}" height="{height}" rx="{radius}"/>'


def box(x, y, width, height, radius):
    return f'<rect x="{x}" y="{y}" width="{width}" height="{height}" rx="{radius}"/>'


def dot(x, y, radius):
    return f'<circle class="solid" cx="{x}" cy="{y}" r="{radius}"/>'


def ring(x, y, radius):
    return f'<circle cx="{x}" cy="{y}" r="{radius}"/>'


def rounded_solid(path):
    return solid(path) + bold(path)


# The emblem: five level bars that form a V. The top and the height of each, in tenths.
MARK_BARS = [(0, 4), (2, 5), (5, 5), (2, 5), (0, 4)]

LOOP = (line("M1.5 6V5A2.5 2.5 0 0 1 4 2.5H12M13.5 5V6A2.5 2.5 0 0 1 11 8.5H3") +
        solid("M11 0L14.5 2.5 11 5ZM4 6L.5 8.5 4 11Z"))

GLYPHS = {
    "close": (7, 7, '<path stroke-width="1.25" d="M.7 .7L6.3 6.3M6.3 .7L.7 6.3"/>'),
    "minimize": (7, 7, block(0, 5, 7, 1)),
    "shrink": (8, 7, box(.5, 2.5, 7, 3, .5)),
    "expand": (7, 7, box(.5, .5, 6, 6, .5)),
    "up": (6, 4, line("M.6 3.2L3 .8 5.4 3.2")),
    "down": (6, 4, line("M.6 .8L3 3.2 5.4 .8")),
    "arrow_up": (7, 4, solid("M0 4L3.5 0 7 4Z")),
    "arrow_down": (7, 4, solid("M0 0L3.5 4 7 0Z")),
    "arrow_left": (4, 7, solid("M4 0L0 3.5 4 7Z")),
    "arrow_right": (4, 7, solid("M0 0L4 3.5 0 7Z")),
    "grip": (6, 6, "".join(block(x, y, 1, 1) for x, y in [(4, 0), (2, 2), (4, 2), (0, 4), (2, 4), (4, 4)])),

    "play": (14, 12, rounded_solid("M4 1.2L12 6 4 10.8Z")),
    "pause": (10, 12, block(0, 0, 4, 12, 1) + block(6, 0, 4, 12, 1)),
    "stop": (10, 10, block(0, 0, 10, 10, 1.5)),
    "previous": (12, 10, block(0, 0, 2, 10, .7) + rounded_solid("M10 1.2L4 5 10 8.8Z")),
    "next": (12, 10, block(10, 0, 2, 10, .7) + rounded_solid("M2 1.2L8 5 2 8.8Z")),
    "open": (12, 12, rounded_solid("M1.2 6L6 1.2 10.8 6Z") + block(0, 9, 12, 2, .7)),
    "record": (14, 14, ring(7, 7, 6.5) + dot(7, 7, 4)),
    "small_play": (10, 8, solid("M2.5 0L9.5 4 2.5 8Z")),
    "small_pause": (6, 8, block(0, 0, 2, 8) + block(4, 0, 2, 8)),
    "small_stop": (8, 8, block(0, 0, 8, 8, 1.2)),
    "small_previous": (8, 8, block(0, 0, 2, 8, .5) + solid("M8 0L2 4 8 8Z")),
    "small_next": (8, 8, block(6, 0, 2, 8, .5) + solid("M0 0L6 4 0 8Z")),
    "small_open": (10, 8, solid("M0 5L5 0 10 5Z") + block(0, 6, 10, 2, .5)),
    "small_record": (8, 8, dot(4, 4, 4)),
    "sound": (8, 8, solid("M0 2H2L5 0V8L2 6H0Z") + line("M6.6 2Q8.2 4 6.6 6")),
    "muted": (8, 8, solid("M0 2H2L5 0V8L2 6H0Z") + block(6, 3, 2, 2)),

    "in_order": (15, 11, block(1, 2, 11, 1) + block(1, 8, 11, 1) + solid("M11 0L14.5 2.5 11 5ZM11 6L14.5 8.5 11 11Z")),
    "repeat_all": (15, 11, LOOP),
    "repeat_one": (19, 11, LOOP + block(17, 2, 1, 7) + block(16, 3, 1, 1)),
    "stop_after": (15, 11, block(1, 5, 8, 1) + solid("M7 2L11.5 5.5 7 9Z") + block(12, 1, 2, 9)),
    "shuffle": (15, 11, line("M1.5 2.5H3C6.5 2.5 6.5 8.5 10 8.5H12M1.5 8.5H3C6.5 8.5 6.5 2.5 10 2.5H12") +
                solid("M11 0L14.5 2.5 11 5ZM11 6L14.5 8.5 11 11Z")),

    "playlist": (12, 12, block(0, 1, 12, 1) + block(0, 5, 6, 1) + block(0, 9, 6, 1) + solid("M8 4.5L12.3 7.5 8 10.5Z")),
    "library": (12, 12, box(.5, .5, 2, 11, .3) + box(4.5, 2.5, 2, 9, .3) + line("M8 2.3L9.6 1.9 11.5 11 9.9 11.4Z")),
    "mini_player": (14, 12, box(.5, .5, 13, 11, 1.5) + block(6, 6, 6, 4, .6)),
    "video": (14, 12, box(.5, .5, 13, 11, 1.5) + solid("M5 3L10 6 5 9Z")),
    "broadcast": (19, 14, dot(9.5, 6, 2) + block(9, 7, 1, 7) +
                  line("M6.3 2.8A4.5 4.5 0 0 0 6.3 9.2M12.7 2.8A4.5 4.5 0 0 1 12.7 9.2"
                       "M3.8 .7A7.8 7.8 0 0 0 3.8 11.3M15.2 .7A7.8 7.8 0 0 1 15.2 11.3")),
    "headphone": (12, 11, line("M.5 8V6A5.5 5.5 0 0 1 11.5 6V8") + block(0, 6, 4, 5, 1.2) + block(8, 6, 4, 5, 1.2)),
    "settings": (9, 9, ring(4.5, 4.5, 2.5) + "".join(block(x, y, 2, 2) for x, y in
                                                      [(3.5, 0), (3.5, 7), (0, 3.5), (7, 3.5)]) +
                 "".join(block(x, y, 1.6, 1.6, .4) for x, y in [(1, 1), (6.4, 1), (1, 6.4), (6.4, 6.4)])),
    "faders": (11, 8, "".join(block(x + 1, 0, 1, 8) + block(x, y, 3, 2) for x, y in [(0, 4), (4, 1), (8, 3)])),
    "equalizer": (11, 11, "".join(block(x + 1, 0, 1, 11) + block(x, y, 3, 2) for x, y in [(0, 6), (4, 2), (8, 5)])),
    "multichannel": (11, 11, dot(5.5, 5.5, 1.5) + "".join(block(x, y, 3, 3, .5) for x in (0, 8) for y in (0, 8))),
    "listener": (18, 20, ring(8, 10, 6.5) + block(5, 1, 6, 3, 1.4) + block(5, 16, 6, 3, 1.4) +
                 solid("M14 7.5L17.5 10 14 12.5Z")),
    "speaker": (10, 10, ring(5, 5, 4.5) + dot(5, 5, 2)),

    "add": (10, 10, block(4, 0, 2, 10, .6) + block(0, 4, 10, 2, .6)),
    "remove": (10, 10, block(0, 4, 10, 2, .6)),
    "save": (10, 10, line("M.5 .5H7.5L9.5 2.5V9.5H.5Z") + block(2, 1, 4, 2) + block(2, 5, 6, 3)),
    "info": (12, 12, ring(6, 6, 5.5) + block(5, 2, 2, 2, .8) + block(5, 5, 2, 4)),
    "sort": (12, 10, block(2, 0, 1, 8) + solid("M-.3 6.5H5.3L2.5 10Z") +
             block(6, 1, 6, 1) + block(6, 4, 4, 1) + block(6, 7, 2, 1)),
    "clock": (9, 9, ring(4.5, 4.5, 4) + line("M4.5 2.5V4.5H6")),
    "folder": (12, 10, solid("M0 1Q0 0 1 0H4L5.5 2H11Q12 2 12 3V9Q12 10 11 10H1Q0 10 0 9Z")),
    "tab_info": (17, 17, ring(8.5, 8.5, 8) + dot(8.5, 5, 1.1) + block(8, 7, 1, 6)),
    "tab_history": (17, 17, ring(8.5, 8.5, 8) + line("M8.5 4V8.5L11.5 10.5")),
    "tab_credits": (17, 17, ring(8.5, 4.5, 4) + line("M1.5 16.5C1.5 9 15.5 9 15.5 16.5Z")),
    "mark": (14, 10, "".join(block(3 * i, y, 2, height, .7) for i, (y, height) in enumerate(MARK_BARS))),
    "large_mark": (28, 20, "".join(block(6 * i, 2 * y, 4, 2 * height, 2) for i, (y, height) in enumerate(MARK_BARS))),

    "0": (10, 20, bold("M1 5A4 4 0 0 1 9 5V15A4 4 0 0 1 1 15Z")),
    "1": (10, 20, bold("M2.5 4L6 1V19")),
    "2": (10, 20, bold("M1 5A4 4 0 0 1 9 5C9 10 1 13 1 19H9")),
    "3": (10, 20, bold("M1 4.8A4 3.8 0 0 1 9 4.8V5.5Q9 9.5 4.8 9.5Q9 9.5 9 13.5V15A4 4 0 0 1 1 15")),
    "4": (10, 20, bold("M5.5 1L1 15H9M7 9V19")),
    "5": (10, 20, bold("M8.5 1H2L1.5 9.5C3.5 7 9 7.5 9 12.5V15A4 4 0 0 1 1 15")),
    "6": (10, 20, bold("M8.7 3.5A4 4 0 0 0 1 5V15A4 4 0 0 0 9 15V12A4 4 0 0 0 1 12")),
    "7": (10, 20, bold("M1 1H9L3.5 19")),
    "8": (10, 20, bold("M1.3 4.7A3.7 3.7 0 0 1 8.7 4.7V5.3A3.7 3.7 0 0 1 1.3 5.3Z"
                       "M1 13A4 4 0 0 1 9 13V15A4 4 0 0 1 1 15Z")),
    "9": (10, 20, bold("M1.3 16.5A4 4 0 0 0 9 15V5A4 4 0 0 0 1 5V8A4 4 0 0 0 9 8")),
    ":": (6, 20, block(2, 6, 2, 2, .5) + block(2, 13, 2, 2, .5)),
}

CELL = 32
STYLE = """* { fill: none; stroke: #fff; stroke-linecap: round; stroke-linejoin: round }
.bold { stroke-width: 2 } .solid { fill: #fff; stroke: none }"""


def rendered(width, height, shapes):
    """An RGBA image of SVG shapes."""
    svg = f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">{shapes}</svg>'
    return Image.open(io.BytesIO(subprocess.check_output(["rsvg-convert"], input=svg.encode()))).convert("RGBA")


@cache
def atlas():
    """All pictograms, one below the other."""
    cells = "".join(f'<g transform="translate(0 {row * CELL})">{shapes}</g>'
                    for row, (_, _, shapes) in enumerate(GLYPHS.values()))
    return rendered(CELL, CELL * len(GLYPHS), f"<style>{STYLE}</style>{cells}").getchannel("A")


def glyph(name):
    """The mask of a pictogram."""
    width, height, _ = GLYPHS[name]
    top = CELL * list(GLYPHS).index(name)
    return atlas().crop((0, top, width, top + height))
