"""The icons. Each size is drawn on its own pixel grid; an icon is a list of RGBA images, the largest first."""
from glyphs import MARK_BARS, rendered
from palette import *

PROGRAM_SIZES = (256, 48, 32, 24, 16)
TRAY_SIZES = (32, 16)


def paint(colour):
    return "#%02x%02x%02x" % colour


def tile(size):
    margin = size // 16 if size > 24 else 0
    side = size - 2 * margin
    return (f'<linearGradient id="g" x2="0" y2="1"><stop stop-color="{paint(SLATE)}"/>'
            f'<stop offset="1" stop-color="{paint(DISPLAY)}"/></linearGradient>'
            f'<rect x="{margin}" y="{margin}" width="{side}" height="{side}" rx="{side * .23}" fill="url(#g)"/>')


def mark(centre_x, centre_y, width, colour):
    """The emblem, about `width` pixels across."""
    pitch = round(width / 4.7)
    bar = max(1, round(pitch * .7))
    left, unit = round(centre_x - (4 * pitch + bar) / 2), pitch / 3
    top = round(centre_y - 5 * unit)
    return "".join(f'<rect x="{left + i * pitch}" y="{top + round(y * unit)}" width="{bar}"'
                   f' height="{round(height * unit)}" rx="{bar / 2 if bar > 3 else .4}" fill="{paint(colour)}"/>'
                   for i, (y, height) in enumerate(MARK_BARS))


def program_icon():
    return [rendered(size, size, tile(size) + mark(size / 2, size / 2, max(size * .62, min(size - 2, 19)), ACCENT))
            for size in PROGRAM_SIZES]


def page(size):
    pen = max(1, size // 48)
    left, top = size // 8 + pen / 2, size // 32 + pen / 2
    right, bottom, fold = size - left, size - top, size // 4
    outline = f'stroke="{paint(MUTED)}" stroke-width="{pen}" stroke-linejoin="round"'
    return (f'<path d="M{left} {top}H{right - fold}L{right} {top + fold}V{bottom}H{left}Z"'
            f' fill="{paint(PAPER)}" {outline}/>'
            f'<path d="M{right - fold} {top}v{fold}h{fold}Z" fill="{paint(PAPER_SHADE)}" {outline}/>')


def file_icon():
    def drawn(size):
        radius, y = size * .29, size * .61
        disc = f'<circle cx="{size / 2}" cy="{y}" r="{radius}" fill="{paint(BODY)}"/>'
        if size <= 24:
            return rendered(size, size, page(size) + mark(size / 2, y, size * .55, ACCENT_DEEP))
        return rendered(size, size, page(size) + disc + mark(size / 2, y + size / 48, radius * 1.4, ACCENT))
    return [drawn(size) for size in PROGRAM_SIZES]


def tray_icons():
    signs = {"tray_playing": ("M5 3.5L13 8 5 12.5Z", ACCENT), "tray_paused": ("M4 4H7V12H4ZM9 4H12V12H9Z", WHITE),
             "tray_stopped": ("M4 4H12V12H4Z", MUTED)}

    def drawn(size, path, colour):
        sign = f'<path transform="scale({size / 16})" d="{path}" fill="{paint(colour)}"/>'
        return rendered(size, size, tile(size) + sign)
    return {name: [drawn(size, *sign) for size in TRAY_SIZES] for name, sign in signs.items()}
