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


METERS = Rect(112, 50, 196, 122)


def meters(canvas, mixing):
    """Music and voice side by side when the player mixes; one taller meter of the captured sound otherwise."""
    if mixing:
        label(canvas, "음악", 117, 54)
        label(canvas, "음성", 150, 54)
        bars = [Rect(127, 68, 136, 100), Rect(159, 68, 168, 100)]
    else:
        label(canvas, "입력", 118, 60)
        bars = [Rect(144, 58, 153, 100)]
    for bar in bars:
        canvas.fill(bar, UNLIT)


def session_backdrop(height, title, facts, mixing=True, title_bar=44, display_top=48):
    """The title, the display with three facts, the meters and the fade sliders, and the method panel."""
    backdrop = window(WIDTH, height, title_bar=title_bar)
    backdrop.stamp(glyph("mark"), 8, 17, ACCENT)
    backdrop.stamp(words(title, bold=True), 27, 16, INK)
    well(backdrop, Rect(8, display_top, 289, 130))
    for text, top in zip(facts, [56, 76, 97]):
        label(backdrop, text, 16, top)
    meters(backdrop, mixing)
    label(backdrop, "음악 줄임", 198, 57)
    label(backdrop, "변환 시간", 198, 90)
    for rect in [Rect(198, 75, 248, 81), Rect(198, 108, 248, 114)]:
        track(backdrop, rect)
    well(backdrop, Rect(8, 134, 289, 196))
    track(backdrop, Rect(139, 158, 229, 164))
    label(backdrop, "음성", 146, 198)
    # The music volume belongs to the sound-card method: its slider brings its own look.
    track(backdrop, Rect(172, 202, 271, 208))
    return backdrop


def overlay(sheet, variant, place):
    """A part of another backdrop, which the window lays over its own when that layout is chosen."""
    return sheet.sprite(place, lambda canvas, where, state: canvas.paste(variant.part(where), where.left, where.top),
                        PLAIN)


def chip(text):
    return button(words(text, 11), CHIP, radius=3)


# The settings button stands at the top of the display, so the caption ends above it, below the schedule button.
RECORD_CAPTION = dict(title_bar=39, display_top=41)


def record_sheet():
    backdrop = session_backdrop(HEIGHT, "녹음하기", ["파일", "형식", "시간"], **RECORD_CAPTION)
    sound_card = session_backdrop(HEIGHT, "녹음하기", ["파일", "형식", "시간"], mixing=False, **RECORD_CAPTION)
    label(sound_card, "음악", 12, 199)

    sheet = Sheet("record", (600, 400), backdrop)
    sheet["close"] = sheet.sprite(Rect(272, 10, 287, 25), window_button("close"))
    sheet["minimise"] = sheet.sprite(Rect(253, 12, 264, 24), window_button("minimize"))
    sheet["start"] = sheet.sprite(Rect(83, 10, 108, 35), button("record", RECORDING))
    sheet["recording"] = sheet.sprite(Rect(83, 10, 108, 35), button("record", PRIMARY))
    sheet["stop"] = sheet.sprite(Rect(109, 10, 134, 35), button("stop"))
    sheet["pause"] = sheet.sprite(Rect(137, 14, 183, 33), button("pause", CHIP), ALL_STATES)
    sheet["schedule"] = sheet.sprite(Rect(203, 24, 220, 39), button("clock", CHIP, radius=3))
    sheet["settings"] = sheet.sprite(Rect(99, 43, 111, 54), button("settings", CHIP, radius=2))
    sheet["mixing"] = sheet.sprite(Rect(19, 139, 103, 150), radio("믹싱 녹음"))
    sheet["sound_card"] = sheet.sprite(Rect(19, 156, 130, 167), radio("사운드 카드 녹음"))
    sheet["mixer"] = sheet.sprite(Rect(239, 157, 268, 167), button("faders", CHIP, radius=3), ALL_STATES)
    sheet["voice"] = sheet.sprite(Rect(204, 177, 248, 190), chip("음성"))
    sheet["effects"] = sheet.sprite(Rect(9, 231, 84, 250), button(words("이펙트", 11), CHIP))
    sheet["sound_card_parts"] = [overlay(sheet, sound_card, METERS), overlay(sheet, sound_card, Rect(8, 197, 34, 212))]
    add_sliders(sheet)
    return sheet


CAST_HEIGHT, SOUND_CARD_HEIGHT, MINI_HEIGHT = 339, 286, 108
# Where the title row lies in each layout: the box, then its two buttons.
TITLE_ROWS = {"": (300, 40, 224), "sound_card_": (248, 16, 224), "mini_": (63, 66, 224)}


def cast_backdrop(mixing):
    backdrop = session_backdrop(CAST_HEIGHT if mixing else SOUND_CARD_HEIGHT, "방송하기", ["청취자", "보낸 양", "시간"],
                                mixing)
    label(backdrop, "음량", 12, 199)
    if mixing:
        well(backdrop, Rect(8, 220, 289, 290), "모니터")
        label(backdrop, "제목", 12, TITLE_ROWS[""][0] + 6)
    else:
        # Where the monitor would be, the title row has a panel of its own.
        well(backdrop, Rect(8, 220, 289, 276), "제목")
    return backdrop


def mini_backdrop():
    backdrop = window(WIDTH, MINI_HEIGHT, title_bar=44)
    backdrop.stamp(glyph("mark"), 8, 17, ACCENT)
    backdrop.stamp(words("방송하기", bold=True), 27, 16, INK)
    well(backdrop, Rect(8, 50, 289, 98))
    return backdrop


def cast_sheet():
    backdrop = cast_backdrop(True)
    sound_card = cast_backdrop(False)

    sheet = Sheet("cast", (640, 400), backdrop)
    sheet["sound_card_design"] = Rect(0, 0, WIDTH, SOUND_CARD_HEIGHT)
    sheet["mini_design"] = Rect(0, 0, WIDTH, MINI_HEIGHT)
    sheet["close"] = sheet.sprite(Rect(272, 10, 287, 25), window_button("close"))
    sheet["mini_mode"] = sheet.sprite(Rect(253, 12, 264, 24), window_button("shrink"))
    sheet["full_mode"] = sheet.sprite(Rect(253, 12, 264, 24), window_button("expand"))
    sheet["start"] = sheet.sprite(Rect(83, 10, 108, 35), button("broadcast", RECORDING))
    sheet["broadcasting"] = sheet.sprite(Rect(83, 10, 108, 35), button("broadcast", PRIMARY))
    sheet["stop"] = sheet.sprite(Rect(109, 10, 134, 35), button("stop"))
    sheet["settings"] = sheet.sprite(Rect(184, 24, 201, 39), button("settings", CHIP, radius=3))
    sheet["schedule"] = sheet.sprite(Rect(203, 24, 220, 39), button("clock", CHIP, radius=3))
    sheet["mixing"] = sheet.sprite(Rect(19, 139, 103, 150), radio("믹싱 방송"))
    sheet["sound_card"] = sheet.sprite(Rect(19, 156, 130, 167), radio("사운드 카드 방송"))
    sheet["mixer"] = sheet.sprite(Rect(239, 157, 268, 167), button("faders", CHIP, radius=3), ALL_STATES)
    sheet["effects"] = sheet.sprite(Rect(150, 177, 198, 190), chip("이펙트"))
    sheet["voice"] = sheet.sprite(Rect(204, 177, 248, 190), chip("음성"))
    sheet["monitor"] = [sheet.sprite(Rect(19, 240 + 16 * index, 180, 251 + 16 * index), radio(text))
                        for index, text in enumerate(["음악만 듣기", "음악과 음성 듣기", "듣지 않기"])]
    sheet["sound_card_parts"] = [overlay(sheet, sound_card, METERS),
                                 overlay(sheet, sound_card, Rect(0, 212, WIDTH, SOUND_CARD_HEIGHT))]
    mini = mini_backdrop()
    sheet["mini_parts"] = [overlay(sheet, mini, mini.area)]
    sheet["mini_voice"] = sheet.sprite(Rect(16, 65, 60, 78), chip("음성"), backdrop=mini)
    for prefix, (top, left, right) in TITLE_ROWS.items():
        ground = mini if prefix == "mini_" else None
        sheet[prefix + "title_box"] = Rect(left, top, right, top + 20)
        sheet[prefix + "send_title"] = sheet.sprite(Rect(228, top, 263, top + 16), chip("보내기"), backdrop=ground)
        sheet[prefix + "title_time"] = sheet.sprite(Rect(266, top, 284, top + 16),
                                                    button("arrow_down", CHIP, radius=3), backdrop=ground)
    add_sliders(sheet)
    return sheet
