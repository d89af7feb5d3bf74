# SPDX-License-Identifier: GPL-3.0-or-later
"""The window's pixel layout for the drivers that work the real program from
outside, read from window/layout.h in the source tree, the constants the
window, the tests and the tools built from the tree all use.

Coordinates are client coordinates, in logical pixels: the side panel sits
at the window's left edge, so its controls' places are the window's too.
"""

import re
from pathlib import Path

LAYOUT_FILE = Path(__file__).resolve().parents[2] / "window" / "layout.h"

# `inline constexpr QRect kNewGameButton{24, 24, 145, 25};`: a constant of
# whole numbers on one line. Constants worked out from others are left out.
CONSTANT = re.compile(r"^\s*inline\s+constexpr\s+\w+\s+k(\w+)\s*\{\s*(-?\d+(?:\s*,\s*-?\d+)*)\s*\}\s*;",
                      re.MULTILINE)


class Layout:
  def __init__(self, path=LAYOUT_FILE):
    text = Path(path).read_text(encoding="utf-8")
    self.constants = {name: tuple(int(n) for n in numbers.split(","))
                      for name, numbers in CONSTANT.findall(text)}
    try:
      self.window_size = self.constants["WindowSize"]
      (self.panel_width,) = self.constants["SidePanelWidth"]
    except (KeyError, ValueError):
      raise ValueError("%s: no window size and panel width of whole numbers" % path)

  def _numbers(self, name, count):
    """The numbers of control `name` (its object name, as "newGameButton")."""
    numbers = self.constants.get(name[:1].upper() + name[1:])
    if numbers is None or len(numbers) < count:
      raise KeyError("%s: no place of %s" % (LAYOUT_FILE, name))
    return numbers

  def rect(self, name):
    """(x, y, width, height) of a control whose size is fixed, or whose
    size given is the least it takes."""
    return self._numbers(name, 4)[:4]

  def place(self, name):
    """(x, y) of a control's top left corner."""
    return self._numbers(name, 2)[:2]
