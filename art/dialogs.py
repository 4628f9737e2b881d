"""The dialog frame, and the four dialogs that build their own skin."""
from canvas import Canvas, Rect
from glyphs import glyph
from lettering import capitals, words
from palette import *
from sheet import *
from widgets import *


def in_a_row(x, y, width, height, count=3):
    return [Rect.at(x + i * (width + 1), y, width, height) for i in range(count)]


def dialog_frame_sheet():
    backdrop = window(297, 96, title_bar=0, colour=BAR)
    backdrop.band(Rect(0, 22, 297, 96), Rect(2, 0, 295, 94), CORNER - 2, DIALOG)
    sheet = Sheet("dialog_frame", (300, 118), backdrop)
    for name, left in [("minimize", 255), ("close", 276)]:
        sheet[name] = sheet.sprite(Rect.at(left, 3, 15, 15), window_button(name, Rect.at(left, 5, 15, 13)))
    return sheet


def options_sheet():
    """Its nine pieces are stored a pixel apart. The tree and the pages take their colours from it."""
    columns, rows = [(0, 209), (209, 216), (216, 485)], [(0, 99), (99, 107), (107, 237)]
    frame = window(485, 237, colour=SLATE, title_bar=0)
    window_band(frame, Rect(0, 0, 189, 237), BODY)
    window_band(frame, Rect(0, 0, 485, TITLE_BAR), BAR)
    window_title(frame, "환경 설정")
    frame.fill(Rect(200, 53, 450, 54), FAINT)
    frame.stamp(capitals("VUMO PLAYER"), 18, 224, FAINT)

    sheet = Sheet("options", (500, 251), Canvas(frame.area))
    layouts = [Rect(left, top, right, bottom) for top, bottom in rows for left, right in columns]
    sheet["piece_layouts"] = layouts
    sheet["piece_sources"] = [sheet.picture(frame.part(layout), layout.moved(i % 3, i // 3))
                              for i, layout in enumerate(layouts)]
    sheet["close"] = sheet.sprite(Rect(467, 5, 477, 12), bare_button("close", ALERT),
                                  at=in_a_row(1, 240, 10, 8), backdrop=frame)
    return sheet


def tab(picture, label):
    def paint(canvas, place, state):
        ink = {NORMAL: MUTED, OVER: WHITE, PRESSED: WHITE}[state]
        if state != NORMAL:
            canvas.rounded(Rect(place.left + 2, place.top, place.right - 2, place.bottom - 2), 5,
                           RAISED if state == OVER else SLATE)
        canvas.centre(glyph(picture), place._replace(top=place.top + 5, bottom=place.top + 22),
                      ACCENT if state == PRESSED else ink)
        canvas.centre(words(label, 12), place._replace(top=place.top + 25, bottom=place.top + 40), ink)
    return paint


def about_sheet():
    """Its title and its pages are written in black, so both are light."""
    close, page = Rect(368, 7, 384, 23), Rect(23, 96, 366, 248)
    backdrop = window(393, 276, title_bar=30, bar_colour=PAPER)
    backdrop.pill(close._replace(right=close.right - 1, bottom=close.bottom - 1), PAPER_SHADE)
    backdrop.centre(glyph("close"), close, BODY)
    backdrop.rounded(Rect(15, 88, 378, 254), 5, PAPER)
    backdrop.stamp(glyph("large_mark"), 335, 44, ACCENT)
    caption(backdrop, "VUMO", 349, 69)
    caption(backdrop, "VUMO PLAYER", 196, 262, FAINT)

    sheet = Sheet("about", (399, 460), backdrop)
    sheet["close"] = sheet.sprite(close, None, ())
    sheet["page"] = page
    for name, picture, label, left, right, y in [("version_tab", "tab_info", "프로그램 정보", 15, 118, 301),
                                                 ("history_tab", "tab_history", "히스토리", 118, 208, 352),
                                                 ("credits_tab", "tab_credits", "개발자 정보", 208, 305, 403)]:
        looks = [Rect.at(x, y, right - left + 1, 47) for x in (114, 222, 6)]
        sheet[name] = sheet.sprite(Rect(left, 36, right, 82), tab(picture, label), at=looks)
    return sheet


def chooser_backdrop(width, height, wells, labels):
    canvas = window(width, height, title_bar=24)
    canvas.stamp(glyph("folder"), 6, 6, ACCENT)
    for well in wells:
        canvas.rounded(well, 3, WHITE)
    for label, x, top in labels:
        canvas.stamp(words(label, 12), x, top, INK)
    resize_grip(canvas)
    return canvas


def add_chooser_buttons(sheet, close, ok, cancel):
    """Each argument is a button's place and the places of its looks."""
    for name, (place, looks), paint in [("close", close, window_button("close", close[0].centred(15, 15).moved(0, -1))),
                                        ("ok", ok, button(words("확인", 12, bold=True), PRIMARY)),
                                        ("cancel", cancel, button(words("취소", 12), SECONDARY))]:
        sheet[name] = sheet.sprite(place, paint, ALL_STATES[:len(looks)], at=looks)


def file_dialog_sheet():
    backdrop = chooser_backdrop(469, 310, [Rect(23, 59, 440, 240), Rect(102, 249, 335, 269)],
                                [("폴더 위치", 26, 33), ("파일 이름", 26, 252), ("파일 형식", 26, 278)])
    sheet = Sheet("file_dialog", (721, 381), backdrop)
    add_chooser_buttons(sheet, (Rect(441, 5, 459, 23), in_a_row(268, 311, 18, 18)),
                        (Rect(358, 250, 425, 269), in_a_row(1, 332, 67, 19)),
                        (Rect(358, 274, 425, 293), in_a_row(205, 332, 67, 19)))
    return sheet


def folder_dialog_sheet():
    backdrop = chooser_backdrop(349, 280, [Rect(104, 29, 324, 50), Rect(19, 62, 324, 236)],
                                [("선택한 폴더", 21, 33)])
    sheet = Sheet("folder_dialog", (351, 322), backdrop)
    add_chooser_buttons(sheet, (Rect(323, 6, 341, 24), in_a_row(205, 281, 18, 18)),
                        (Rect(176, 249, 243, 268), in_a_row(1, 281, 67, 19) + [Rect.at(205, 301, 67, 19)]),
                        (Rect(254, 249, 321, 268), in_a_row(1, 301, 67, 19)))
    return sheet
