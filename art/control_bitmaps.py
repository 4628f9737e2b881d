"""The bitmaps of controls that are windows: file name -> Canvas."""
from PIL import Image

from canvas import Canvas, Rect
from glyphs import glyph
from lettering import pixels
from palette import *

SCROLL_BAR = 13


def turned(canvas):
    result = Canvas.of_size(canvas.area.height, canvas.area.width)
    result.image = canvas.image.transpose(Image.Transpose.TRANSPOSE)
    return result


def button_face(colour, border):
    """Opaque, and flat inside: it is stretched by tiling, for buttons and for column headers."""
    canvas = Canvas.of_size(34, 19, border)
    canvas.fill(canvas.area.inset(1), colour)
    return canvas


def groove(height, thickness, colour):
    canvas = Canvas.of_size(24, height)
    canvas.pill(canvas.area.centred(24, thickness), colour)
    return canvas


def scroll_piece(length, arrow=None):
    canvas = Canvas.of_size(SCROLL_BAR, length, PAPER_SHADE)
    if arrow:
        canvas.centre(glyph(arrow), canvas.area, FAINT)
    return canvas


def toolkit_bitmaps():
    slider_thumb = Canvas.of_size(11, 13)
    slider_thumb.rounded(slider_thumb.area, 4, WHITE, border=BAR)
    scroll_thumb = scroll_piece(24)
    scroll_thumb.pill(scroll_thumb.area.inset(3, 1), MUTED)
    # Continues the border between the two halves of the options dialog.
    splitter = Canvas.of_size(4, 8, SLATE)
    splitter.fill(Rect(0, 0, 2, 8), BODY)
    return {
        "button_normal": button_face(PAPER, PAPER_LINE),
        "button_hover": button_face(WHITE, ACCENT_DEEP),
        "button_pressed": button_face(ACCENT_PALE, ACCENT_DEEP),
        "slider_thumb": slider_thumb,
        "slider_fill": groove(13, 3, ACCENT),
        "slider_channel": groove(13, 3, BAR),
        "splitter": splitter,
        "scroll_thumb_vertical": scroll_thumb,
        "scroll_thumb_horizontal": turned(scroll_thumb),
        "scroll_channel_vertical": scroll_piece(32),
        "scroll_channel_horizontal": turned(scroll_piece(32)),
        **{"scroll_" + way: scroll_piece(SCROLL_BAR, "arrow_" + way) for way in ("up", "down", "left", "right")},
    }


def player_bitmaps():
    row_icons = Canvas.of_size(30, 16)
    row_icons.stamp(pixels("##..... ####... ######. ####### ######. ####... ##....."), 12, 0, BAR)
    row_icons.stamp(pixels("...##. ...#.# ...#.. ...#.. .###.. ####.. .##..."), 12, 8, MUTED)
    mini_thumb = Canvas.of_size(14, 6, BODY)
    mini_thumb.pill(mini_thumb.area, WHITE)
    return {
        "row_icons": row_icons,
        "mini_slider_fill": groove(6, 2, ACCENT),
        "mini_slider_channel": groove(6, 2, FAINT),
        "mini_slider_thumb": mini_thumb,
    }


def equalizer_bitmaps():
    """An upright slider. Its fill runs from the top down to the thumb, which leaves the level below it lit."""
    thumb = Canvas.of_size(10, 8)
    thumb.rounded(thumb.area, 3, WHITE, border=BAR)
    return {
        "slider_channel": turned(groove(10, 4, ACCENT)),
        "slider_fill": turned(groove(10, 4, BAR)),
        "slider_thumb": thumb,
    }
