"""The colours of the player: graphite surfaces, light lists and one lime accent."""


def rgb(value):
    return value >> 16, value >> 8 & 0xFF, value & 0xFF


KEY = rgb(0xFF00FF)  # see-through
BLACK = rgb(0x000000)
WHITE = rgb(0xFFFFFF)

EDGE = rgb(0x0B0E13)
RIM = rgb(0x414C60)  # outlines a window on dark and light desktops alike
DISPLAY = rgb(0x0D1117)
UNLIT = rgb(0x1B222D)
BAR = rgb(0x1A1F29)
BODY = rgb(0x232936)
RAISED = rgb(0x2F3747)
SLATE = rgb(0x3A4456)
HOVER = rgb(0x48546A)

FAINT = rgb(0x566176)
MUTED = rgb(0x8F9BB0)
INK = rgb(0xD9DFEA)

ACCENT = rgb(0x9BE22D)
ACCENT_BRIGHT = rgb(0xB9F55C)
ACCENT_DEEP = rgb(0x6FAE14)
ACCENT_PALE = rgb(0xD5F5A3)
ALERT = rgb(0xFF5C63)
ALERT_DEEP = rgb(0xC93A44)

PAPER = rgb(0xF4F6F9)
PAPER_SHADE = rgb(0xE4E8EF)
PAPER_LINE = rgb(0xAEB7C6)
DIALOG = (156, 166, 181)  # what skin_provider::get_back_colour promises
