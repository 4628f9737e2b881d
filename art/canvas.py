"""A picture to draw on. Edges blend with what is there, but never with the key, so nothing has a fringe."""
from typing import NamedTuple

from PIL import Image, ImageChops, ImageDraw

from palette import KEY

OVERSAMPLING = 8


class Rect(NamedTuple):
    """Like a Windows RECT: `right` and `bottom` lie outside."""
    left: int
    top: int
    right: int
    bottom: int

    @staticmethod
    def at(x, y, width, height):
        return Rect(x, y, x + width, y + height)

    @property
    def width(self):
        return self.right - self.left

    @property
    def height(self):
        return self.bottom - self.top

    @property
    def size(self):
        return self.width, self.height

    def inset(self, x, y=None):
        y = x if y is None else y
        return Rect(self.left + x, self.top + y, self.right - x, self.bottom - y)

    def moved(self, x, y):
        return Rect(self.left + x, self.top + y, self.right + x, self.bottom + y)

    def centred(self, width, height):
        return Rect.at(self.left + (self.width - width) // 2, self.top + (self.height - height) // 2, width, height)

    def overlaps(self, other):
        return (self.left < other.right and other.left < self.right and
                self.top < other.bottom and other.top < self.bottom)


def rounded_mask(size, radius):
    large = Image.new("L", (size[0] * OVERSAMPLING, size[1] * OVERSAMPLING))
    ImageDraw.Draw(large).rounded_rectangle((0, 0, large.width - 1, large.height - 1), radius * OVERSAMPLING, fill=255)
    return large.reduce(OVERSAMPLING)


class Canvas:
    """Covers the rectangle `area`; what is drawn outside it is dropped."""

    def __init__(self, area, colour=KEY):
        self.area = area
        self.image = Image.new("RGB", area.size, colour)

    @staticmethod
    def of_size(width, height, colour=KEY):
        return Canvas(Rect(0, 0, width, height), colour)

    def _local(self, rect):
        return Rect(*rect).moved(-self.area.left, -self.area.top)

    def part(self, rect):
        """A copy that keeps this canvas's coordinates."""
        copy = Canvas(rect)
        copy.paste(self, self.area.left, self.area.top)
        return copy

    def paste(self, other, x, y):
        self.image.paste(other.image, (x - self.area.left, y - self.area.top))

    def fill(self, rect, colour):
        self.image.paste(colour, self._local(rect))

    def stamp(self, mask, x, y, colour):
        box = self._local(Rect.at(x, y, *mask.size))
        below = self.image.crop(box)
        red, green, blue = ImageChops.difference(below, Image.new("RGB", mask.size, KEY)).split()
        keyed = ImageChops.lighter(red, ImageChops.lighter(green, blue)).point(lambda level: 255 * (level == 0))
        hard = mask.point(lambda level: 255 * (level >= 128))
        self.image.paste(colour, box, Image.composite(hard, mask, keyed))

    def centre(self, mask, rect, colour):
        self.stamp(mask, *rect.centred(*mask.size)[:2], colour)

    def rounded(self, rect, radius, colour, border=None):
        if border:
            self.rounded(rect, radius, border)
            rect, radius = rect.inset(1), max(radius - 1, 0)
        self.stamp(rounded_mask(rect.size, radius), rect.left, rect.top, colour)

    def pill(self, rect, colour, border=None):
        self.rounded(rect, min(rect.size) / 2, colour, border)

    def band(self, rect, outline, radius, colour):
        """Fills only as much of `rect` as lies within a rounded outline."""
        mask = rounded_mask(outline.size, radius).crop(rect.moved(-outline.left, -outline.top))
        self.stamp(mask, rect.left, rect.top, colour)
