"""Masks for text: hinted Nanum for words, and two pixel fonts for what is too small for outlines."""
from functools import cache
import subprocess

from PIL import Image, ImageDraw, ImageFont

CAPITALS = {
    "A": ".##. #..# #### #..# #..#", "B": "###. #..# ###. #..# ###.", "C": ".### #... #... #... .###",
    "D": "###. #..# #..# #..# ###.", "E": "#### #... ###. #... ####", "F": "#### #... ###. #... #...",
    "G": ".### #... #.## #..# .###", "H": "#..# #..# #### #..# #..#", "I": "# # # # #",
    "J": "...# ...# ...# #..# .##.", "K": "#..# #.#. ##.. #.#. #..#", "L": "#.. #.. #.. #.. ###",
    "M": "#...# ##.## #.#.# #...# #...#", "N": "#..# ##.# #.## #..# #..#", "O": ".##. #..# #..# #..# .##.",
    "P": "###. #..# ###. #... #...", "Q": ".##. #..# #..# #.#. .#.#", "R": "###. #..# ###. #.#. #..#",
    "S": ".### #... .##. ...# ###.", "T": "##### ..#.. ..#.. ..#.. ..#..", "U": "#..# #..# #..# #..# .##.",
    "V": "#...# #...# .#.#. .#.#. ..#..", "W": "#...# #...# #.#.# ##.## #...#", "X": "#..# #..# .##. #..# #..#",
    "Y": "#...# .#.#. ..#.. ..#.. ..#..", "Z": "#### ..#. .#.. #... ####",
    "0": "### #.# #.# #.# ###", "1": ".# ## .# .# .#", "2": "### ..# ### #.. ###", "3": "### ..# .## ..# ###",
    "4": "#.# #.# ### ..# ..#", "5": "### #.. ### ..# ###", "6": "### #.. ### #.# ###", "7": "### ..# ..# .#. .#.",
    "8": "### #.# ### #.# ###", "9": "### #.# ### ..# ###",
    "+": "... .#. ### .#. ...", "-": "... ... ### ... ...", ".": ". . . . #", " ": ". . . . .",
}

FIGURES = [
    ".##. #..# #..# #..# #..# #..# .##.", ".# ## .# .# .# .# .#", ".##. #..# ...# ..#. .#.. #... ####",
    ".##. #..# ...# .##. ...# #..# .##.", "..#. .#.. #... #.#. #### ..#. ..#.", "#### #... ###. ...# ...# #..# .##.",
    ".##. #... #... ###. #..# #..# .##.", "#### ...# ...# ..#. ..#. .#.. .#..", ".##. #..# #..# .##. #..# #..# .##.",
    ".##. #..# #..# .### ...# ...# .##.",
]


def pixels(pattern):
    """A mask from rows of '#' and '.', separated by blanks."""
    rows = pattern.split()
    return Image.frombytes("L", (len(rows[0]), len(rows)), bytes(255 * (cell == "#") for cell in "".join(rows)))


def capitals(text):
    letters = [pixels(CAPITALS[letter]) for letter in text]
    mask = Image.new("L", (sum(letter.width + 1 for letter in letters) - 1, letters[0].height))
    x = 0
    for letter in letters:
        mask.paste(letter, (x, 0))
        x += letter.width + 1
    return mask


@cache
def font(size, bold):
    pattern = "NanumSquare:style=Bold" if bold else "NanumGothic:style=Regular"
    path = subprocess.check_output(["fc-match", "--format=%{file}", pattern], text=True)
    if "Nanum" not in path:
        raise SystemExit("The artwork needs the package fonts-nanum.")
    return ImageFont.truetype(path, size, layout_engine=ImageFont.Layout.BASIC)


def words(text, size=11, bold=False):
    """Cut to its ink at the sides. Its height is the same for every text, so that labels share a baseline."""
    mask = Image.new("L", (size * len(text) + 4, size + 2))
    ImageDraw.Draw(mask).text((2, size - 1), text, fill=255, font=font(size, bold), anchor="ls")
    left, _, right, _ = mask.getbbox()
    # Thin strokes that fall between pixels would fade on a dark ground.
    return mask.crop((left, 0, right, mask.height)).point(lambda level: round(255 * (level / 255) ** 0.8))
