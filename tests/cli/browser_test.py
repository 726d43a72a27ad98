#!/usr/bin/env python3
"""The viewer page in headless Chromium, as a user meets it: the page `vumamap serve` serves
(drawn as SVG and on a canvas) and the file `vumamap html` writes, on the bundled North
Carolina sample, checked against what the command line says for the same setting.

usage: browser_test.py PATH/TO/vumamap PATH/TO/examples/nc
"""

import os
import shutil
import sys
import unittest
import urllib.parse

import viewer_support
from cdp_browser import Browser
from viewer_support import Server, cli_fills, cli_legend

VUMAMAP = None
SAMPLE = None

SHAPES = "Number(document.getElementById('map').dataset.shapes)"
READY = "document.body.dataset.state === 'ready'"


class Page:
    """The viewer in the browser: what it shows, and a user's hand on it."""

    def __init__(self, browser):
        self.b = browser

    def open(self, url):
        self.b.open(url)

    def shapes(self):
        return self.b.evaluate(SHAPES)

    def svg_paths(self):
        return self.b.evaluate("document.querySelectorAll('#map svg path.area').length")

    def fills(self):
        return self.b.evaluate("Object.fromEntries([...document.querySelectorAll("
                               "'#map path.area')].map(p => [p.dataset.codes, p.getAttribute('fill')]))")

    def legend(self):
        return self.b.evaluate("[...document.querySelectorAll('#legend tr')].map(r => "
                               "({range: r.cells[1].textContent, count: Number(r.cells[2].textContent),"
                               " color: getComputedStyle(r.querySelector('.swatch')).backgroundColor}))")

    def point_at(self, x, y):
        """Moves the mouse over the drawing point; the tip's text, or None when hidden."""
        where = self.b.evaluate("vumamapViewer.toClient(%d, %d)" % (x, y))
        self.b.move_to(where["x"], where["y"])
        return self.b.evaluate("(t => t.hidden ? null : t.textContent)(document.getElementById('tip'))")

    def click_at(self, x, y, then):
        where = self.b.evaluate("vumamapViewer.toClient(%d, %d)" % (x, y))
        self.b.click(where["x"], where["y"])
        self.b.wait_for(then)
        self.b.wait_for(READY)

    def choose(self, control, value):
        self.b.evaluate("(s => { s.value = %r; s.dispatchEvent(new Event('change', {bubbles: true})); })"
                        "(document.getElementById(%r))" % (value, control))
        self.b.wait_for(READY)

    def escape(self, then):
        self.b.press("Escape", "Escape", 27)
        self.b.wait_for(then)
        self.b.wait_for(READY)

    def address(self):
        return self.b.evaluate("location.href")


def rgb(hex_colour):
    return "rgb(%d, %d, %d)" % tuple(int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))


class ViewerChecks:
    """What every form of the page must do; the subclasses say how it is opened."""

    def open(self, query=""):
        raise NotImplementedError

    def test_loads_without_errors_and_draws_one_shape_per_county(self):
        self.open()
        self.assertEqual(self.page.b.errors(), [])
        self.assertEqual(self.page.shapes(), 100)
        if self.mode == "svg":
            self.assertEqual(self.page.svg_paths(), 100)
            expected = cli_fills(VUMAMAP, self.mdf, [])
            self.assertEqual(self.page.fills(), {c: a[2] for c, a in expected.items()})
        self.assertEqual(self.page.b.evaluate("document.getElementById('map').dataset.mode"),
                         self.mode)
        self.assertEqual(self.page.b.evaluate("document.getElementById('title').textContent"),
                         "BIR74 - North Carolina SIDS")

    def test_pointing_shows_name_codes_and_value(self):
        self.open()
        for name, (codes, (x, y), value) in self.points.items():
            with self.subTest(county=name):
                self.assertEqual(self.page.point_at(x, y), "%s (%s): %s" % (name, codes, value))
        self.assertIsNone(self.page.point_at(200, -200))  # the sea in the north-west corner
        self.assertEqual(self.page.b.errors(), [])

    def test_three_intervals_give_the_legend_the_command_line_gives(self):
        self.open()
        self.assertEqual(len(self.page.legend()), 5)
        self.page.choose("intervals", "3")
        expected = cli_legend(VUMAMAP, self.mdf, ["--intervals", "3"])
        self.assertEqual(self.page.legend(),
                         [{"range": r["range"], "count": r["count"], "color": rgb(r["color"])}
                          for r in expected])
        if self.mode == "svg":
            fills = cli_fills(VUMAMAP, self.mdf, ["--intervals", "3"])
            self.assertEqual(self.page.fills(), {c: a[2] for c, a in fills.items()})
        self.assertIn("intervals=3", self.page.address())
        self.assertEqual(self.page.b.errors(), [])

    def test_clicking_the_state_zooms_to_its_counties_and_escape_zooms_out(self):
        self.open("level=1")
        self.assertEqual(self.page.shapes(), 1)
        note = self.page.b.evaluate("document.getElementById('note').textContent")
        self.assertTrue(note.startswith(
            "no area at level 1 has a value for BIR74; the values are at level 2"), note)
        _, (x, y), _ = self.points["Wake"]
        self.page.click_at(x, y, SHAPES + " === 100")
        self.assertIn("zoom=37", self.page.address())
        self.assertEqual(self.page.b.evaluate("document.getElementById('title').textContent"),
                         "BIR74 - North Carolina")
        self.page.escape(SHAPES + " === 1")
        self.assertNotIn("zoom=37", self.page.address())
        self.assertEqual(self.page.b.errors(), [])


class BrowserCase(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir, cls.mdf = viewer_support.sample_copy(SAMPLE)
        cls.points = viewer_support.county_points(VUMAMAP, cls.mdf)
        cls.page = Page(Browser())

    @classmethod
    def tearDownClass(cls):
        cls.page.b.close()
        shutil.rmtree(cls.dir)


class ServedPage(ViewerChecks, BrowserCase):
    mode = "svg"

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.server = Server(VUMAMAP, cls.mdf, "-q")

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        super().tearDownClass()

    def open(self, query=""):
        forced = "drawing=%s" % self.mode if self.mode != "svg" else ""
        joined = "&".join(q for q in (query, forced) if q)
        self.page.open(self.server.url + ("?" + joined if joined else ""))

    def test_the_address_holds_the_setting(self):
        self.open("var=SID79&var2=BIR79&calc=ratio&method=jenks&scheme=3")
        self.assertEqual(self.page.b.evaluate("document.getElementById('title').textContent"),
                         "SID79 / BIR79 (Ratio): North Carolina SIDS")
        self.assertEqual(self.page.b.evaluate("document.getElementById('calc').value"), "ratio")
        options = ["--var", "SID79", "--var2", "BIR79", "--calc", "ratio", "--method", "jenks",
                   "--scheme", "3"]
        self.assertEqual([r["count"] for r in self.page.legend()],
                         [r["count"] for r in cli_legend(VUMAMAP, self.mdf, options)])

    def test_a_palette_replaces_the_scheme(self):
        self.open("scheme=3")
        self.page.choose("palette", "YlOrRd")
        expected = cli_legend(VUMAMAP, self.mdf, ["--palette", "YlOrRd"])
        self.assertEqual([r["color"] for r in self.page.legend()],
                         [rgb(r["color"]) for r in expected])
        self.assertIn("palette=YlOrRd", self.page.address())
        self.assertNotIn("scheme=", self.page.address())
        self.assertEqual(self.page.b.errors(), [])

    def test_a_bad_setting_shows_the_servers_reason_and_keeps_the_map(self):
        self.open()
        self.page.choose("method", "bounds")
        self.assertEqual(self.page.b.evaluate("document.getElementById('error').textContent"),
                         "method bounds needs bounds")
        self.assertEqual(self.page.shapes(), 100)


class OutlinesPage(BrowserCase):
    """The served page of a map file alone: outlines, pointing, and the draw level only."""

    def test_outlines_point_and_offer_only_the_draw_level(self):
        server = Server(VUMAMAP, os.path.join(self.dir, "nc.map"), "-q")
        try:
            self.page.open(server.url)
            self.assertEqual(self.page.b.errors(), [])
            self.assertEqual(self.page.svg_paths(), 100)
            self.assertEqual(set(self.page.fills().values()), {"none"})
            name, (codes, (x, y), _) = next(iter(self.points.items()))
            self.assertEqual(self.page.point_at(x, y), "%s (%s)" % (name, codes))
            shown = self.page.b.evaluate(
                "[...document.querySelectorAll('#controls select, #controls input')]"
                ".filter(e => e.offsetParent !== null).map(e => e.id)")
            self.assertEqual(shown, ["level"])
        finally:
            server.stop()


class CanvasPage(ServedPage):
    """The served page drawn on a canvas, as a large map is."""
    mode = "canvas"


class OfflineFile(ViewerChecks, BrowserCase):
    mode = "svg"

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.files = {}
        for name, options in [("counties.html", []), ("state.html", ["--level", "1"])]:
            path = os.path.join(cls.dir, name)
            viewer_support.run(VUMAMAP, "html", cls.mdf, "-o", path, "-q", *options)
            cls.files[name] = path

    def open(self, query=""):
        name = "state.html" if query == "level=1" else "counties.html"
        self.page.open("file://" + urllib.parse.quote(self.files[name]))

    def test_variables_switch_offline(self):
        self.open()
        self.page.choose("var", "4")  # the fifth variable: SID79 on its own
        self.assertEqual(self.page.b.evaluate("document.getElementById('title').textContent"),
                         "SID79 - North Carolina SIDS")
        expected = cli_legend(VUMAMAP, self.mdf, ["--var", "SID79"])
        self.assertEqual([r["count"] for r in self.page.legend()], [r["count"] for r in expected])
        fills = cli_fills(VUMAMAP, self.mdf, ["--var", "SID79"])
        self.assertEqual(self.page.fills(), {c: a[2] for c, a in fills.items()})
        codes, (x, y), _ = self.points["Mecklenburg"]
        value = fills[codes][1]
        self.assertEqual(self.page.point_at(x, y), "Mecklenburg (%s): %s" % (codes, value))


if __name__ == "__main__":
    viewer_support.main(sys.modules[__name__])
