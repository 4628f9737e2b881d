"""The main window, in its normal and its compact mode."""
from canvas import Canvas, Rect
from glyphs import glyph
from lettering import FIGURES, capitals, pixels, words
from palette import *
from sheet import *
from widgets import *

TIME_CELLS = [Rect.at(x, 51, width, 31) for x, width in
              [(22, 10), (34, 10), (44, 6), (50, 10), (62, 10), (72, 6), (78, 10), (90, 10)]]
SPECTRUM = Rect(108, 43, 183, 74)
BITRATE = Rect(191, 50, 212, 60)
SAMPLE_RATE = Rect(242, 50, 257, 60)
CHANNELS = Rect(191, 63, 231, 75)
PLAY_ORDER = Rect(234, 62, 256, 75)
INDICATOR = Rect(258, 63, 275, 75)
TITLE = Rect(22, 83, 274, 96)
SEEK_TRACK = Rect(16, 103, 249, 116)
SEEK_GROOVE = Rect(16, 109, 249, 112)
VOLUME_TRACK = Rect(222, 134, 283, 144)

# The label, and the left and right of the button and of its face.
MENUS = [("파일", 5, 31, 5, 30), ("재생", 31, 60, 35, 60), ("보기", 60, 94, 68, 93), ("옵션", 94, 139, 103, 128),
         ("도움말", 139, 172, 139, 172)]
PLAY_ORDERS = ["in_order", "repeat_all", "repeat_one", "stop_after", "shuffle"]
CHANNEL_NAMES = ["MONO", "STEREO", "3 CH", "4 CH", "5 CH", "5.1 CH"]


def draw_time_cell(canvas, cell, character, colour):
    canvas.stamp(glyph(character), cell.left, cell.top + 3, colour)


def draw_display(canvas):
    canvas.rounded(Rect(6, 37, 291, 100), 5, DISPLAY)
    canvas.stamp(capitals("TIME"), 22, 44, FAINT)
    for cell, character in zip(TIME_CELLS, "00:00:00"):
        draw_time_cell(canvas, cell, character, RAISED)
    for x in range(SPECTRUM.left + 1, SPECTRUM.right, 5):
        for y in range(SPECTRUM.bottom - 1, SPECTRUM.top, -2):
            canvas.fill(Rect.at(x, y, 3, 1), UNLIT)
    canvas.stamp(capitals("KBPS"), BITRATE.right + 3, BITRATE.bottom - 6, MUTED)
    canvas.stamp(capitals("KHZ"), SAMPLE_RATE.right + 3, SAMPLE_RATE.bottom - 6, MUTED)
    canvas.rounded(Rect.at(CHANNELS.left, CHANNELS.top, 39, 11), 3, DISPLAY, border=UNLIT)
    canvas.fill(Rect(TITLE.left, 79, TITLE.right, 80), UNLIT)


def main_backdrop():
    canvas = window(347, 165, title_bar=32)
    canvas.stamp(glyph("mark"), 9, 4, ACCENT)
    canvas.stamp(words("VuMo Player", bold=True), 28, 2, INK)
    draw_display(canvas)
    canvas.rounded(Rect(296, 37, 342, 123), 5, RAISED)
    canvas.fill(Rect(302, 85, 336, 86), BODY)
    canvas.pill(SEEK_GROOVE, DISPLAY)
    canvas.pill(Rect(VOLUME_TRACK.left + 2, 136, VOLUME_TRACK.right, 138), FAINT)
    return canvas


def add_transport(sheet):
    def transport(name, left, right, diameter, style=GHOST, states=PUSHED):
        place = Rect(left, 125, right, 155)
        sheet[name] = sheet.sprite(place, round_button(name, place.centred(diameter, diameter), style), states)

    transport("play", 42, 72, 30, PRIMARY)
    transport("pause", 42, 72, 30, PRIMARY)
    transport("stop", 72, 102, 22, states=ALL_STATES)
    transport("open", 8, 36, 22)
    transport("record", 159, 187, 22, RECORDING)
    transport("previous", 103, 127, 22)
    transport("next", 127, 149, 22)


def add_window_buttons(sheet):
    def broadcast(canvas, place, state):
        ground, ink = GHOST[state]
        if ground:
            canvas.rounded(place, 4, ground)
        canvas.centre(glyph("broadcast"), Rect(place.left + 1, 89, place.right + 1, 107), ACCENT)
        canvas.centre(words("방송"), Rect(place.left + 1, 107, place.right + 1, 120), ink)

    sheet["broadcast"] = sheet.sprite(Rect(301, 87, 336, 122), broadcast)
    for name, x, y in [("playlist", 297, 38), ("library", 319, 38), ("mini_player", 297, 62), ("video", 319, 62)]:
        place = Rect.at(x, y, 22, 22)
        sheet[name] = sheet.sprite(place, button(name, face=place.inset(1)))


def add_display_elements(sheet):
    def time_cell(character):
        cell = TIME_CELLS[2 if character == ":" else 0]
        canvas = sheet.backdrop.part(cell)
        canvas.fill(Rect(cell.left, cell.top, cell.right, SPECTRUM.bottom + 1), DISPLAY)
        draw_time_cell(canvas, cell, character, ACCENT)
        return sheet.picture(canvas)

    def figure(pattern):
        mask = pixels(pattern)
        canvas = Canvas.of_size(mask.width, 10)
        canvas.stamp(mask, 0, 2, WHITE)
        return sheet.picture(canvas)

    def badge(size, mask, ink, face=None):
        canvas = Canvas.of_size(*size, DISPLAY)
        if face:
            canvas.rounded(canvas.area, 3, face)
        canvas.centre(mask, canvas.area, ink)
        return sheet.picture(canvas)

    sheet["time_characters"] = [time_cell(character) for character in "0123456789:"]
    sheet["play_order_signs"] = [badge(PLAY_ORDER.size, glyph(name), MUTED) for name in PLAY_ORDERS]
    sheet["indicator_sign"] = badge(INDICATOR.size, glyph("small_record"), ALERT)
    sheet["channel_signs"] = [badge((39, 11), capitals(name), ACCENT, UNLIT) for name in CHANNEL_NAMES]
    sheet["small_digits"] = [figure(pattern) for pattern in FIGURES]
    for name, rect in [("time_cells", TIME_CELLS), ("bitrate", BITRATE), ("sample_rate", SAMPLE_RATE),
                       ("channels", CHANNELS), ("play_order", PLAY_ORDER), ("title", TITLE), ("spectrum", SPECTRUM),
                       ("indicator", INDICATOR)]:
        sheet[name] = rect


def add_time_switch(sheet):
    """Its pressed look is the minus sign of the remaining time."""
    place = Rect(16, 51, 20, 52)
    minus = sheet.picture(Canvas(place, ACCENT))
    sheet["time_display"] = Sprite(place, {NORMAL: place, OVER: Rect(0, 0, 0, 0), PRESSED: minus})
    sheet["time_display_hit"] = Rect(21, 50, 100, 72)


def main_sheet():
    sheet = Sheet("main", (385, 360), main_backdrop())
    add_transport(sheet)
    add_window_buttons(sheet)
    order_place = Rect(253, 104, 284, 122)
    order_face = Rect(256, 104, 284, 119)
    sheet["play_orders"] = [sheet.sprite(order_place, button(name, CHIP, order_face)) for name in PLAY_ORDERS]
    sheet["menus"] = [sheet.sprite(Rect(left, 15, right, 30),
                                   button(words(label), face=Rect(face_left, 16, face_right, 30), radius=3))
                      for label, left, right, face_left, face_right in MENUS]
    add_display_elements(sheet)
    sheet["show_panel"] = sheet.sprite(Rect(304, 131, 335, 144), button(drawer_label(capitals("EQ"), False), CHIP))
    sheet["minimize"] = sheet.sprite(Rect(298, 4, 310, 13), window_button("minimize", Rect(299, 4, 310, 13)), HOVERING)
    sheet["switch_mode"] = sheet.sprite(Rect(313, 4, 327, 13), window_button("shrink", Rect(314, 4, 326, 13)), HOVERING)
    sheet["close"] = sheet.sprite(Rect(329, 4, 341, 13), window_button("close", Rect(330, 4, 341, 13)), HOVERING)
    sheet["mute"] = sheet.sprite(Rect(214, 133, 222, 142), mute_button(Rect(214, 133, 222, 141)))
    sheet["volume_track"] = VOLUME_TRACK
    sheet["volume"] = sheet.sprite(Rect(222, 134, 238, 140), thumb(Rect(224, 134, 238, 140)), PLAIN)
    sheet["seek_track"] = SEEK_TRACK
    sheet["seek"] = sheet.sprite(Rect(16, 106, 39, 115), thumb(Rect(16, 107, 39, 114), ACCENT), PLAIN)
    sheet["seek_tile"] = sheet.picture(sheet.backdrop.part(Rect(100, 107, 103, 114)))
    # The buffering bar is filled with one pixel of the seek thumb's accent, so that it wears the skin's colour.
    thumb_look = next(iter(sheet.names["seek"].looks.values()))
    sheet["buffering_fill"] = Rect.at(thumb_look.left, thumb_look.top + 2, 1, 1)
    add_time_switch(sheet)
    return sheet


def compact_sheet():
    title = Rect(175, 8, 225, 19)
    volume_track = Rect(243, 12, 278, 21)
    backdrop = window(347, 29, title_bar=0)
    backdrop.rounded(Rect(title.left - 4, 6, title.right + 4, 22), 4, ACCENT_PALE)
    backdrop.pill(Rect(volume_track.left + 1, 14, volume_track.right, 16), FAINT)
    caption(backdrop, "VUMO", 325, 18, FAINT)
    for y in range(10, 21, 2):
        backdrop.fill(Rect.at(4, y, 1, 1), FAINT)

    sheet = Sheet("compact", (350, 77), backdrop)
    for name, left, right, style in [("play", 41, 62, PRIMARY), ("pause", 41, 62, PRIMARY), ("open", 12, 33, GHOST),
                                     ("stop", 63, 83, GHOST), ("previous", 86, 102, GHOST), ("next", 102, 118, GHOST),
                                     ("record", 128, 146, RECORDING)]:
        diameter = 18 if style is PRIMARY else 16
        face = Rect(left, 6, right, 24).centred(diameter, diameter)
        sheet[name] = sheet.sprite(Rect(left, 6, right, 28), round_button("small_" + name, face, style),
                                   ALL_STATES if name == "stop" else PUSHED)
    sheet["playlist"] = sheet.sprite(Rect(282, 4, 299, 21), button("playlist", face=Rect(283, 7, 299, 21), radius=3))
    for name, picture, left in [("minimize", "minimize", 307), ("switch_mode", "expand", 319), ("close", "close", 331)]:
        sheet[name] = sheet.sprite(Rect.at(left, 4, 11, 10), window_button(picture, Rect.at(left, 5, 11, 9)))
    sheet["mute"] = sheet.sprite(Rect(234, 11, 242, 20), mute_button(Rect(234, 11, 242, 19)))
    sheet["volume_track"] = volume_track
    sheet["volume"] = sheet.sprite(Rect(243, 12, 255, 21), thumb(Rect(244, 12, 255, 18)), PLAIN)
    sheet["title"] = title
    sheet["title_tile"] = Rect(200, title.top, 201, title.bottom)
    return sheet
