"""The playlist window and the mini player."""
from canvas import Canvas, Rect
from glyphs import glyph
from lettering import words
from palette import *
from sheet import *
from widgets import *


def draw_list_well(canvas, well, gutter_left):
    canvas.rounded(well, 4, EDGE)
    canvas.band(well._replace(right=gutter_left), well, 4, PAPER)


def add_scroll_bar(sheet, up, down):
    # The slider takes each image's top-left pixel for its key, and shows black where the track has that colour.
    tile = Canvas.of_size(10, 2, EDGE)
    tile.fill(Rect(0, 0, 1, 2), BLACK)
    handle = Canvas.of_size(8, 17, EDGE)
    handle.fill(Rect(0, 0, 1, 17), KEY)
    handle.pill(Rect(3, 1, 7, 16), MUTED)
    sheet["scroll_tile"] = sheet.picture(tile)
    sheet["scroll_thumb"] = sheet.picture(handle)
    sheet["scroll_track"] = Rect(up.left, up.bottom, up.right, down.top)
    for name, place in [("up", up), ("down", down)]:
        face = Rect.at(place.left, place.top, 10, place.height)
        sheet["scroll_" + name] = sheet.sprite(place, button(name, WINDOW_BUTTON, face), PLAIN)


def add_list_buttons(sheet, top, first_face, buttons):
    for i, (name, picture, left, right) in enumerate(buttons):
        face = Rect.at(first_face + 25 * i, top, 16, 16)
        sheet[name] = sheet.sprite(Rect(left, top, right, top + 19), button(picture, face=face))


def playlist_sheet():
    backdrop = window(347, 160)
    backdrop.stamp(drawer_label(words("재생 목록", bold=True), False), 12, 4, ACCENT)
    draw_list_well(backdrop, Rect(18, 27, 327, 125), 315)
    backdrop.stamp(glyph("clock"), 319, 133, MUTED)
    resize_grip(backdrop)

    sheet = Sheet("playlist", (350, 243), backdrop)
    add_list_buttons(sheet, 139, 22, [("add", "add", 20, 40), ("remove", "remove", 42, 63), ("save", "save", 68, 93),
                                      ("file_info", "info", 95, 120), ("sort", "sort", 122, 143)])
    sheet["close"] = sheet.sprite(Rect(331, 5, 341, 12), bare_button("close", ALERT))
    sheet["manage"] = sheet.sprite(Rect(12, 4, 68, 14), None, ())
    add_scroll_bar(sheet, Rect(316, 29, 326, 36), Rect(316, 117, 326, 124))
    sheet["list"] = Rect(22, 31, 313, 121)
    sheet["colour_sample"] = Rect(22, 31, 31, 121)
    sheet["total_time"] = Rect(268, 132, 317, 142)
    return sheet


def radio_button(canvas, place, state):
    canvas.fill(place, BAR)
    canvas.pill(place.inset(1), DISPLAY, border={NORMAL: FAINT, OVER: WHITE, PRESSED: ACCENT}[state])
    if state == PRESSED:
        canvas.pill(place.inset(4), ACCENT)


def add_broadcast_options(sheet, segments):
    """The drawer's picture is stored in segments, one for each column of the window's bottom row."""
    options = Canvas(Rect(28, 144, 327, 187))
    options.rounded(Rect(56, 164, 272, 187), CORNER, BAR, border=RIM)
    options.stamp(words("보내지 않음"), 88, 167, INK)
    options.stamp(words("보내기"), 227, 167, INK)
    options.centre(glyph("broadcast"), Rect(150, 167, 207, 183), FAINT)
    places, x = [], options.area.left
    for segment in segments:
        places.append(Rect.at(x, options.area.top, *segment.size))
        sheet.picture(options.part(places[-1]), segment)
        x += segment.width
    sheet["options_segments"] = segments
    sheet["options_places"] = places
    sheet["design_with_options"] = Rect(0, 0, 327, options.area.bottom)
    sheet["options_extent"] = Rect(0, sheet.backdrop.area.bottom, 0, options.area.bottom)
    for name, button_x, label in [("cast_off", 70, Rect(88, 170, 158, 175)),
                                  ("cast_on", 210, Rect(227, 170, 258, 175))]:
        sheet[name] = sheet.sprite(Rect.at(button_x, 167, 14, 14), radio_button)
        sheet[name + "_label"] = sheet.sprite(label, lambda *_: None, PLAIN, backdrop=options)


def mini_player_sheet():
    backdrop = window(327, 169)
    window_title(backdrop, "미니 플레이어")
    draw_list_well(backdrop, Rect(16, 29, 309, 106), 297)
    backdrop.stamp(glyph("sound"), 211, 124, MUTED)
    resize_grip(backdrop)

    segments = [Rect(left, 253, right, 296)
                for left, right in [(1, 119), (120, 124), (125, 182), (183, 187), (188, 304)]]
    sheet = Sheet("mini_player", (333, 298), backdrop, reserved=[Rect(0, 253, 304, 296)])
    for name, left, right in [("play", 22, 51), ("pause", 22, 51), ("stop", 54, 83),
                              ("previous", 88, 111), ("next", 113, 137)]:
        place = Rect(left, 129, right, 158)
        primary = name in ("play", "pause")
        face = place.centred(*[28 if primary else 22] * 2)
        sheet[name] = sheet.sprite(place, round_button(name, face, PRIMARY if primary else GHOST),
                                   ALL_STATES if name == "stop" else PUSHED)
    add_list_buttons(sheet, 141, 224, [("add", "add", 221, 242), ("remove", "remove", 244, 270),
                                       ("save", "save", 269, 294)])
    for name, is_open in [("show_options", False), ("hide_options", True)]:
        label = side_by_side(words("방송"), glyph("up" if is_open else "down"), gap=2)
        sheet[name] = sheet.sprite(Rect(162, 149, 195, 164), button(label, CHIP))
    add_broadcast_options(sheet, segments)
    sheet["minimize"] = sheet.sprite(Rect(299, 5, 310, 14), bare_button("minimize", WHITE, Rect(299, 5, 310, 12)))
    sheet["close"] = sheet.sprite(Rect(314, 5, 324, 12), bare_button("close", ALERT, Rect(314, 5, 321, 12)))
    add_scroll_bar(sheet, Rect(298, 32, 307, 39), Rect(298, 98, 307, 104))
    sheet["list"] = Rect(19, 32, 297, 104)
    sheet["seek"] = Rect(21, 108, 310, 115)
    sheet["volume"] = Rect(220, 125, 309, 131)
    return sheet
