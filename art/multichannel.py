"""The multichannel window, and the detail panel that unfolds over the tab at its right edge."""
from canvas import Canvas, Rect
from glyphs import glyph
from lettering import pixels, words
from palette import *
from sheet import *
from widgets import *

HEIGHT = 293
TAB = 24
SPEAKERS = ["L", "C", "R", "SL", "SR", "LFE"]
THUMB = 8
TRAVEL = 100  # a pixel for every two positions, with one exactly in the middle
TICK = pixels("......# .....## #...##. ##.##.. .###... ..#....")


def panel(body_width):
    """A window body with a tab on its right, and the place of the tab's button."""
    canvas = Canvas.of_size(body_width + TAB, HEIGHT)
    tab = Rect(body_width - CORNER, 118, body_width + TAB, 174)
    canvas.rounded(tab, CORNER, BAR, border=RIM)
    canvas.paste(window(body_width, HEIGHT), 0, 0)
    return canvas, tab._replace(left=body_width).inset(3)


def group(canvas, rect, title):
    canvas.rounded(rect, 5, DISPLAY)
    canvas.stamp(words(title, bold=True), rect.left + 8, rect.top + 4, MUTED)


def field(canvas, rect):
    """Draws a well; returns the places of its text and of its drop-down arrow."""
    canvas.rounded(rect, 3, BODY)
    return Rect(rect.left + 5, rect.top, rect.right - 19, rect.bottom), rect._replace(left=rect.right - 18)


def upright_tracks(canvas, labels, first_x, pitch, top):
    tracks = [Rect.at(first_x + i * pitch - 7, top, 15, TRAVEL + THUMB) for i in range(len(labels))]
    canvas.fill(Rect(tracks[0].left - 3, top + 54, tracks[-1].right + 3, top + 55), RAISED)
    for track, label in zip(tracks, labels):
        canvas.pill(track.centred(3, TRAVEL + 4), SLATE)
        caption(canvas, label, track.left + 7, track.bottom + 7)
    return tracks


def thumb_on(sheet, track):
    size = (THUMB, track.height) if track.width > track.height else (track.width, THUMB)
    place = Rect.at(track.left, track.top, *size)
    return sheet.sprite(place, thumb(), PLAIN, backdrop=Canvas(place))


def check_box(label):
    def paint(canvas, place, state):
        box = place._replace(right=place.left + 13).centred(13, 13)
        if state == PRESSED:
            canvas.rounded(box, 3, ACCENT)
            canvas.centre(TICK, box, DISPLAY)
        else:
            canvas.rounded(box, 3, BODY, border=INK if state == OVER else FAINT)
        canvas.stamp(words(label), box.right + 5, box.top, WHITE if state == OVER else INK)
    return paint


def main_sheet():
    backdrop, tab = panel(432)
    window_title(backdrop, "Multi-Channel")
    group(backdrop, Rect(8, 27, 424, 97), "스피커")
    group(backdrop, Rect(8, 102, 140, 258), "게인")
    group(backdrop, Rect(145, 102, 285, 258), "출력 채널 레벨")
    group(backdrop, Rect(290, 102, 424, 258), "옵션")

    fields = {}
    for side, label, top in [("input", "입력", 48), ("output", "출력", 71)]:
        backdrop.stamp(words(label), 16, top + 2, INK)
        fields[side + "_layout"] = field(backdrop, Rect(66, top, 280, top + 18))
        fields[side + "_resolution"] = field(backdrop, Rect(288, top, 416, top + 18))
    tracks = upright_tracks(backdrop, ["MASTER", "VOICE", "SRD", "LFE"], 30, 31, 126)
    bars = [Rect.at(158 + i * 21, 128, 9, 104) for i in range(len(SPEAKERS))]
    for bar, label in zip(bars, SPEAKERS):
        backdrop.fill(bar, UNLIT)
        caption(backdrop, label, bar.left + 4, 241)

    sheet = Sheet("multichannel", (456, 440), backdrop)
    sheet["show_details"] = sheet.sprite(tab, button("arrow_right"))
    sheet["options"] = [sheet.sprite(Rect.at(298, 130 + i * 28, 122, 17), check_box(label)) for i, label in
                        enumerate(["노멀라이즈", "채널별 노멀라이즈", "음성 조절", "서라운드"])]
    for name, label, left, style in [("reset", "리셋", 8, SECONDARY), ("ok", "확인", 294, PRIMARY),
                                     ("cancel", "취소", 362, SECONDARY)]:
        sheet[name] = sheet.sprite(Rect.at(left, 265, 62, 20), button(words(label, 12), style))
    for name, (text, _) in fields.items():
        sheet[name] = text
    for name in ["layout", "resolution"]:
        sheet["choose_" + name] = sheet.sprite(fields["output_" + name][1], button("arrow_down", CHIP, radius=3))
    sheet["gain_tracks"] = tracks
    sheet["gain_thumbs"] = [thumb_on(sheet, track) for track in tracks]
    sheet["level_bars"] = bars
    sheet["lit_level"] = sheet.picture(Canvas.of_size(9, 8, ACCENT))
    return sheet


def details_sheet():
    backdrop, tab = panel(187)
    backdrop.rounded(Rect(8, 27, 179, 214), 5, DISPLAY)
    mode, mode_arrow = field(backdrop, Rect(15, 35, 172, 53))
    tracks = upright_tracks(backdrop, SPEAKERS, 28, 26, 82)
    group(backdrop, Rect(8, 219, 179, 285), "다이내믹 레인지 압축")
    drc_track = Rect.at(63, 252, TRAVEL + THUMB, 15)
    backdrop.fill(Rect(drc_track.left + 54, drc_track.top - 3, drc_track.left + 55, drc_track.bottom + 3), RAISED)
    backdrop.pill(drc_track.centred(TRAVEL + 4, 3), SLATE)

    sheet = Sheet("multichannel_details", (330, 330), backdrop)
    sheet["delay"] = sheet.sprite(Rect.at(15, 59, 56, 17), check_box("딜레이"))
    sheet["drc"] = sheet.sprite(Rect.at(15, 251, 44, 17), check_box("DRC"))
    sheet["hide"] = sheet.sprite(tab, button("arrow_left"))
    sheet["mode"] = mode
    sheet["choose_mode"] = sheet.sprite(mode_arrow, button("arrow_down", CHIP, radius=3))
    sheet["speaker_tracks"] = tracks
    sheet["speaker_thumbs"] = [thumb_on(sheet, track) for track in tracks]
    sheet["drc_track"] = drc_track
    sheet["drc_thumb"] = thumb_on(sheet, drc_track)
    return sheet
