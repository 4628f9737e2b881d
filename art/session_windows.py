"""The record window: transport along the top, the file and levels in a display, the method and sliders below."""
from canvas import Canvas, Rect
from glyphs import glyph
from lettering import words
from palette import *
from sheet import *
from widgets import *

WIDTH, HEIGHT = 297, 260


def well(canvas, rect, title=None):
    canvas.rounded(rect, 5, DISPLAY)
    if title:
        canvas.stamp(words(title, 11), rect.left + 6, rect.top + 3, MUTED)


def label(canvas, text, x, y, colour=MUTED):
    canvas.stamp(words(text, 11), x, y, colour)


def radio(text):
    def paint(canvas, place, state):
        dot = place._replace(right=place.left + 11).centred(9, 9)
        canvas.rounded(dot, 4.5, BODY, border=ACCENT if state == PRESSED else (INK if state == OVER else FAINT))
        if state == PRESSED:
            canvas.rounded(dot.inset(2), 2.5, ACCENT)
        canvas.stamp(words(text, 11), dot.right + 4, place.top - 1, WHITE if state == OVER else INK)
    return paint


def track(canvas, rect):
    canvas.pill(rect.centred(rect.width, 3), SLATE)


def add_sliders(sheet):
    """The tracks and thumbs of the five sliders, the music track's own look, and the lit part of a meter."""
    for name, rect in [("voice_track", Rect(172, 202, 271, 208)), ("music_track", Rect(36, 203, 136, 210)),
                       ("mixer_track", Rect(139, 158, 229, 164)), ("duck_track", Rect(198, 75, 248, 81)),
                       ("fade_track", Rect(198, 108, 248, 114))]:
        sheet[name] = rect
        place = Rect.at(rect.left, rect.top - 2, 6, rect.height + 4)
        sheet[name.replace("track", "thumb")] = sheet.sprite(place, thumb(), ALL_STATES, backdrop=Canvas(place))
    music = Canvas.of_size(100, 7, BODY)
    music.pill(Rect(0, 2, 100, 5), SLATE)
    sheet["music_track_image"] = sheet.picture(music)
    sheet["lit_level"] = sheet.picture(Canvas.of_size(9, 4, ACCENT))


def session_backdrop(height, title, facts):
    """The title, the display with three facts, the meters and the fade sliders, and the method panel."""
    backdrop = window(WIDTH, height, title_bar=44)
    backdrop.stamp(glyph("mark"), 8, 17, ACCENT)
    backdrop.stamp(words(title, bold=True), 27, 16, INK)
    well(backdrop, Rect(8, 48, 289, 130))
    for text, top in zip(facts, [56, 76, 97]):
        label(backdrop, text, 16, top)
    label(backdrop, "음악", 117, 54)
    label(backdrop, "음성", 150, 54)
    label(backdrop, "음악 줄임", 198, 57)
    label(backdrop, "변환 시간", 198, 90)
    for bar in [Rect(127, 68, 136, 100), Rect(159, 68, 168, 100)]:
        backdrop.fill(bar, UNLIT)
    for rect in [Rect(198, 75, 248, 81), Rect(198, 108, 248, 114)]:
        track(backdrop, rect)
    well(backdrop, Rect(8, 134, 289, 196))
    track(backdrop, Rect(139, 158, 229, 164))
    label(backdrop, "음성", 146, 198)
    # The music volume belongs to the sound-card method: its slider brings its own look.
    track(backdrop, Rect(172, 202, 271, 208))
    return backdrop


def record_sheet():
    backdrop = session_backdrop(HEIGHT, "녹음하기", ["파일", "형식", "시간"])

    sheet = Sheet("record", (600, 360), backdrop)
    sheet["close"] = sheet.sprite(Rect(272, 10, 287, 25), window_button("close"))
    sheet["minimise"] = sheet.sprite(Rect(253, 12, 264, 24), window_button("minimize"))
    sheet["start"] = sheet.sprite(Rect(83, 10, 108, 35), button("record", RECORDING))
    sheet["recording"] = sheet.sprite(Rect(83, 10, 108, 35), button("record", PRIMARY))
    sheet["stop"] = sheet.sprite(Rect(109, 10, 134, 35), button("stop"))
    sheet["pause"] = sheet.sprite(Rect(137, 14, 183, 33), button("pause", CHIP), ALL_STATES)
    sheet["schedule"] = sheet.sprite(Rect(203, 24, 220, 39), button("clock", CHIP, radius=3))
    sheet["mixing"] = sheet.sprite(Rect(19, 139, 103, 150), radio("믹싱 녹음"))
    sheet["sound_card"] = sheet.sprite(Rect(19, 156, 130, 167), radio("사운드 카드 녹음"))
    sheet["voice"] = sheet.sprite(Rect(204, 177, 248, 190), button(words("음성", 11), CHIP, radius=3))
    add_sliders(sheet)
    return sheet


CAST_HEIGHT = 339


def cast_sheet():
    backdrop = session_backdrop(CAST_HEIGHT, "방송하기", ["청취자", "보낸 양", "시간"])
    label(backdrop, "음량", 12, 199)
    well(backdrop, Rect(8, 220, 289, 290), "모니터")
    label(backdrop, "제목", 12, 306)

    sheet = Sheet("cast", (620, 400), backdrop)
    sheet["close"] = sheet.sprite(Rect(272, 10, 287, 25), window_button("close"))
    sheet["start"] = sheet.sprite(Rect(83, 10, 108, 35), button("broadcast", RECORDING))
    sheet["broadcasting"] = sheet.sprite(Rect(83, 10, 108, 35), button("broadcast", PRIMARY))
    sheet["stop"] = sheet.sprite(Rect(109, 10, 134, 35), button("stop"))
    sheet["schedule"] = sheet.sprite(Rect(203, 24, 220, 39), button("clock", CHIP, radius=3))
    sheet["mixing"] = sheet.sprite(Rect(19, 139, 103, 150), radio("믹싱 방송"))
    sheet["sound_card"] = sheet.sprite(Rect(19, 156, 130, 167), radio("사운드 카드 방송"))
    sheet["voice"] = sheet.sprite(Rect(204, 177, 248, 190), button(words("음성", 11), CHIP, radius=3))
    sheet["monitor"] = [sheet.sprite(Rect(19, 240 + 16 * index, 180, 251 + 16 * index), radio(text))
                        for index, text in enumerate(["음악만 듣기", "음악과 음성 듣기", "듣지 않기"])]
    sheet["send_title"] = sheet.sprite(Rect(228, 300, 263, 316), button(words("보내기", 11), CHIP, radius=3))
    sheet["title_time"] = sheet.sprite(Rect(266, 300, 284, 316), button("arrow_down", CHIP, radius=3))
    add_sliders(sheet)
    return sheet
