"""The drawer below the main window, with its equalizer page and its headphone page."""
from canvas import Canvas, Rect
from glyphs import glyph
from lettering import capitals, words
from palette import *
from sheet import *
from widgets import *

PLACE = Rect.at(11, 155, 325, 136)  # in the window; its first rows lie behind the main part
TOP = 10
SWITCH = Rect(27, 31, 62, 47)
PREAMP_X = 83
BANDS = [(130, "31"), (148, "63"), (165, "125"), (183, "250"), (201, "500"), (219, "1K"), (237, "2K"), (255, "4K"),
         (273, "8K"), (291, "16K")]

# Left, right, centre, surround left, surround right, woofer; in the window. The listener faces right.
SPEAKERS = [("L", Rect(290, 167, 314, 191)), ("R", Rect(290, 229, 314, 253)), ("C", Rect(292, 201, 309, 221)),
            ("SL", Rect(174, 167, 198, 191)), ("SR", Rect(175, 229, 198, 253)), ("LFE", Rect(178, 202, 197, 216))]
STAGE = Rect(169, 163, 319, 259)
LISTENER = Rect(247, 209, 247, 209)


def on_panel(rect):
    return rect.moved(-PLACE.left, -PLACE.top)


def drawer(title):
    canvas = Canvas.of_size(*PLACE.size)
    canvas.rounded(Rect(0, -CORNER, PLACE.width, PLACE.height), CORNER, BAR, border=RIM)
    canvas.fill(Rect(0, 0, PLACE.width, TOP), KEY)
    caption(canvas, title, 44, 20)
    return canvas


def switch(on):
    def paint(canvas, place, state):
        face = Rect(27, 32, 60, 45)
        ground = (PRIMARY if on else SECONDARY)[state][0]
        canvas.pill(face, ground)
        canvas.pill(Rect.at(face.right - 11 if on else face.left + 2, face.top + 2, 9, 9), DISPLAY if on else INK)
        caption(canvas, "ON" if on else "OFF", face.left + (12 if on else 21), face.top + 4, DISPLAY if on else INK)
    return paint


def add_shared_controls(sheet, other_page):
    sheet["switch_off"] = sheet.sprite(SWITCH, switch(False))
    sheet["switch_on"] = sheet.sprite(SWITCH, switch(True))
    for name, place, face, content in [
            ("effects", Rect(20, 116, 60, 134), (27, 60), words("효과")),
            ("other_page", Rect(63, 116, 84, 134), (63, 83), other_page),
            ("multichannel", Rect(84, 116, 105, 134), (86, 105), "multichannel"),
            ("normalize", Rect(108, 116, 148, 134), (108, 146), words("평준화")),
            ("dsp_plugins", Rect(148, 117, 174, 132), (149, 174), capitals("DSP"))]:
        sheet[name] = sheet.sprite(place, button(content, CHIP, Rect(face[0], 117, face[1], 132)))
    sheet["hide_panel"] = sheet.sprite(Rect(276, 110, 307, 124),
                                       button(drawer_label(capitals("EQ"), True), CHIP, Rect(276, 111, 307, 124)))
    sheet["place"] = PLACE


def equalizer_sheet():
    tracks = [Rect(x, 18, x + 9, 78) for x in [PREAMP_X] + [x for x, _ in BANDS]]
    backdrop = drawer("EQUALIZER")
    backdrop.rounded(Rect(72, 14, 312, 104), 5, DISPLAY)
    for track, label in zip(tracks, ["PRE"] + [label for _, label in BANDS]):
        backdrop.fill(Rect(track.left + 4, track.top + 2, track.left + 5, track.bottom - 2), FAINT)
        caption(backdrop, label, track.left + 4, 83)
    for left, right in zip(tracks[1:], tracks[2:]):
        backdrop.fill(Rect(left.right + 2, 47, right.left - 2, 48), RAISED)
    for label, top in [("+25", 20), ("0", 45), ("-25", 71)]:
        backdrop.stamp(capitals(label), 123 - capitals(label).width, top, FAINT)
    caption(backdrop, "DB", PREAMP_X + 4, 93, FAINT)
    caption(backdrop, "HZ", 215, 93, FAINT)

    sheet = Sheet("equalizer", (326, 207), backdrop)
    add_shared_controls(sheet, "headphone")
    sheet["reset"] = sheet.sprite(Rect(26, 52, 60, 66), button(words("리셋", 10), CHIP, Rect(27, 52, 60, 66)))
    sheet["presets"] = sheet.sprite(Rect(26, 72, 62, 86), button(words("프리셋", 10), CHIP, Rect(27, 72, 60, 86)))
    sheet["tracks"] = tracks

    def knob(colour):
        canvas = Canvas.of_size(9, 9, DISPLAY)
        canvas.pill(canvas.area, colour)
        return sheet.picture(canvas)
    preamp, band = knob(WHITE), knob(ACCENT)
    sheet["thumbs"] = [Sprite(Rect.at(track.left, track.top, 9, 9), {NORMAL: band if i else preamp})
                       for i, track in enumerate(tracks)]
    return sheet


def speaker_picture(name, size):
    canvas = Canvas.of_size(*size, DISPLAY)
    canvas.rounded(canvas.area, 4, RAISED, border=HOVER)
    label = canvas.area
    if label.height >= 20:
        both = canvas.area.centred(canvas.area.width, 16)
        canvas.centre(glyph("speaker"), both._replace(bottom=both.top + 10), ACCENT)
        label = both._replace(top=both.bottom - 5)
    canvas.centre(capitals(name), label, INK)
    return canvas


def headphone_sheet():
    rows = [("저음 주파수", 27), ("저음 증폭", 59), ("공간 크기", 89)]
    backdrop = drawer("HEADPHONE")
    backdrop.rounded(on_panel(STAGE)._replace(top=TOP + 1), 5, DISPLAY)
    listener = on_panel(LISTENER)
    for radius in (40, 26):
        backdrop.pill(listener.inset(-radius), DISPLAY, border=UNLIT)
    backdrop.centre(glyph("listener"), listener, MUTED)
    for label, top in rows:
        backdrop.stamp(words(label), 77, top - 12, INK)

    sheet = Sheet("headphone", (326, 233), backdrop)
    add_shared_controls(sheet, "equalizer")
    sheet["reset"] = sheet.sprite(Rect(27, 49, 62, 65), button(words("리셋", 10), CHIP, Rect(27, 51, 60, 65)))
    sheet["speaker_pictures"] = [sheet.picture(speaker_picture(name, place.size)) for name, place in SPEAKERS]
    sheet["speaker_places"] = [place for _, place in SPEAKERS]
    sheet["speaker_area"] = STAGE
    sheet["listener"] = LISTENER

    groove = Canvas.of_size(76, 14, BAR)
    groove.pill(Rect(2, 7, 69, 9), FAINT)
    sheet["groove"] = sheet.picture(groove)
    sheet["groove_places"] = [Rect.at(74, top, 76, 14) for _, top in rows]
    sheet["tracks"] = [Rect(75, top, 144, top + 14) for _, top in rows]
    knob = Canvas.of_size(10, 12, BAR)
    knob.pill(Rect(0, 1, 10, 11), ACCENT)
    knob_source = sheet.picture(knob)
    sheet["thumbs"] = [Sprite(Rect.at(77, top + 2, 10, 12), {NORMAL: knob_source}) for _, top in rows]
    return sheet
