"""The parts that all windows share. A painter is a function of (canvas, place, state), as Sheet.sprite calls it."""
from PIL import Image

from canvas import Canvas, Rect
from glyphs import glyph
from lettering import capitals, words
from palette import *
from sheet import DISABLED, NORMAL, OVER, PRESSED

CORNER = 6
TITLE_BAR = 20

# State -> (face, ink). Without a face the backdrop shows.
GHOST = {NORMAL: (None, INK), OVER: (HOVER, WHITE), PRESSED: (DISPLAY, ACCENT), DISABLED: (None, FAINT)}
CHIP = {**GHOST, NORMAL: (RAISED, INK), DISABLED: (RAISED, FAINT)}
PRIMARY = {NORMAL: (ACCENT, DISPLAY), OVER: (ACCENT_BRIGHT, DISPLAY), PRESSED: (ACCENT_DEEP, DISPLAY),
           DISABLED: (RAISED, FAINT)}
SECONDARY = {**CHIP, NORMAL: (SLATE, WHITE), OVER: (FAINT, WHITE)}
RECORDING = {**GHOST, NORMAL: (None, ALERT), OVER: (HOVER, ALERT), PRESSED: (ALERT_DEEP, WHITE)}
WINDOW_BUTTON = {**GHOST, NORMAL: (None, MUTED)}
CLOSING = {**WINDOW_BUTTON, OVER: (ALERT, WHITE), PRESSED: (ALERT_DEEP, WHITE)}


def side_by_side(*masks, gap=3):
    row = Image.new("L", (sum(mask.width + gap for mask in masks) - gap, max(mask.height for mask in masks)))
    x = 0
    for mask in masks:
        row.paste(mask, (x, (row.height - mask.height + 1) // 2))
        x += mask.width + gap
    return row


def button(content, style=GHOST, face=None, radius=4):
    """Paints a mask, or the glyph of that name, on a face that fills the button unless `face` is given."""
    mask = glyph(content) if isinstance(content, str) else content

    def paint(canvas, place, state):
        ground, ink = style[state]
        if ground:
            canvas.rounded(face or place, radius, ground)
        canvas.centre(mask, face or place, ink)
    return paint


def round_button(content, face, style=GHOST):
    return button(content, style, face, min(face.size) / 2)


def window_button(name, face=None):
    return button(name, CLOSING if name == "close" else WINDOW_BUTTON, face, 2)


def bare_button(name, lit, face=None):
    """For a place that is too small for a face."""
    return button(name, {NORMAL: (None, MUTED), OVER: (None, lit), PRESSED: (None, ACCENT)}, face)


def mute_button(face):
    def paint(canvas, place, state):
        ink = {NORMAL: MUTED, OVER: WHITE, PRESSED: ALERT}[state]
        canvas.centre(glyph("muted" if state == PRESSED else "sound"), face, ink)
    return paint


def thumb(face=None, colour=WHITE):
    """Keeps the backdrop in its corners, so it suits a track that looks the same all along."""
    def paint(canvas, place, state):
        canvas.pill(face or place, FAINT if state == DISABLED else colour)
    return paint


def drawer_label(mask, is_open):
    return side_by_side(mask, glyph("up" if is_open else "down"))


def window(width, height, colour=BODY, title_bar=TITLE_BAR, bar_colour=BAR):
    canvas = Canvas.of_size(width, height)
    canvas.rounded(canvas.area, CORNER, colour, border=RIM)
    if title_bar:
        window_band(canvas, Rect(0, 0, width, title_bar), bar_colour)
    return canvas


def window_band(canvas, rect, colour):
    canvas.band(rect, canvas.area.inset(1), CORNER - 1, colour)


def window_title(canvas, text, x=8, middle=10):
    canvas.stamp(glyph("mark"), x, middle - 5, ACCENT)
    canvas.stamp(words(text, bold=True), x + 19, middle - 6, INK)


def resize_grip(canvas):
    canvas.stamp(glyph("grip"), canvas.area.right - 9, canvas.area.bottom - 9, FAINT)


def caption(canvas, text, centre_x, top, colour=MUTED):
    mask = capitals(text)
    canvas.stamp(mask, centre_x - mask.width // 2, top, colour)
