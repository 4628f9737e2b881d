#!/usr/bin/python3 -B
"""run_on_display.py PRESET [ARGUMENT...]

Starts the player on the user's own display and speakers, in a Korean Wine prefix that is kept under build/."""
import os
import sys
from pathlib import Path

from desks import clone_prefix, template, wine_settings

BUILD = Path(__file__).resolve().parents[2] / "build"

source = template()
prefix = BUILD / f"wine-{source.name}"
if not prefix.exists():
    clone_prefix(source / "prefix", prefix)
os.execvpe("wine", ["wine", BUILD / sys.argv[1] / "bin/vumo_player.exe", *sys.argv[2:]],
           os.environ | wine_settings(prefix, source / "locales"))
