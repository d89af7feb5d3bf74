# SPDX-License-Identifier: GPL-3.0-or-later
"""The window's pixel layout for the drivers that work the real program from
outside, as window/layout.json in the source tree holds it: the window, the
tests and the tools built from the tree all read that one file.

Coordinates are client coordinates, in logical pixels: the side panel sits
at the window's left edge, so its controls' places are the window's too.
"""

import json
from pathlib import Path

LAYOUT_FILE = Path(__file__).resolve().parents[2] / "window" / "layout.json"


class Layout:
  def __init__(self, path=LAYOUT_FILE):
    with open(path, encoding="utf-8") as f:
      data = json.load(f)
    window = data["window"]
    panel = data["sidePanel"]
    if panel.get("dock") != "left" or data["boardView"].get("dock") != "fill":
      raise ValueError("%s: the drivers know only the panel on the left and the board in the rest"
                       % path)
    self.window_size = (window["width"], window["height"])
    self.panel_width = panel["width"]
    self.controls = panel["controls"]

  def rect(self, name):
    """(x, y, width, height) of a control whose size is fixed, or whose
    size given is the least it takes."""
    control = self.controls[name]
    return (control["x"], control["y"], control["width"], control["height"])

  def place(self, name):
    """(x, y) of a control's top left corner."""
    control = self.controls[name]
    return (control["x"], control["y"])
