#!/usr/bin/env python3
"""The viewer page in headless Chromium, as a user meets it: the page `vumamap serve` serves
(drawn as SVG and on a canvas) and the file `vumamap html` writes, on the bundled North
Carolina sample, checked against what the command line says for the same setting.

usage: browser_test.py PATH/TO/vumamap PATH/TO/examples/nc
"""

import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import json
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
        return self.b.evaluate("[...document.querySelectorAll('#legend li')].map(r => "
                               "({range: r.querySelector('.range').textContent,"
                               " count: Number(r.querySelector('.count').textContent),"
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


class ServedCase(BrowserCase):
    """A browser and `vumamap serve` of the sample, for the class's tests."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.server = Server(VUMAMAP, cls.mdf, "-q")

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        super().tearDownClass()


class ServedPage(ViewerChecks, ServedCase):
    mode = "svg"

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

    def test_a_bad_first_setting_says_the_map_could_not_be_drawn(self):
        self.open("method=bounds")
        self.assertEqual(self.page.b.evaluate("document.getElementById('error').textContent"),
                         "method bounds needs bounds")
        self.assertEqual(self.page.b.evaluate("document.getElementById('title').textContent"),
                         "The map could not be drawn")
        self.assertTrue(self.page.b.evaluate("document.getElementById('zoom-out').disabled"))


class PaletteMenus(ServedCase):
    """The Palette and Scheme menus show what colours the map, the default palette included,
    while the address keeps only what the user chose."""

    def menus(self):
        return self.page.b.evaluate(
            "(p => ({palette: p.value, text: p.selectedOptions[0].textContent,"
            " scheme: document.getElementById('scheme').value,"
            " schemeOff: document.getElementById('scheme').disabled}))"
            "(document.getElementById('palette'))")

    def colours(self):
        return [r["color"] for r in self.page.legend()]

    def cli_colours(self, options):
        return [rgb(r["color"]) for r in cli_legend(VUMAMAP, self.mdf, options)]

    def test_the_menus_show_the_palette_drawn(self):
        # query, the Palette menu, its text, the options that draw the same colours
        cases = [
            ("", "YlGnBu", "YlGnBu (sequential)", ["--palette", "YlGnBu"]),
            ("var=SID74&method=categories", "Set2", "Set2 (qualitative)",
             ["--var", "SID74", "--method", "categories", "--palette", "Set2"]),
            ("palette=Reds", "Reds", "Reds (sequential)", ["--palette", "Reds"]),
            ("scheme=3", "", "none (the scheme)", ["--scheme", "3"]),
        ]
        for query, palette, text, options in cases:
            with self.subTest(query=query):
                self.page.open(self.server.url + ("?" + query if query else ""))
                menus = self.menus()
                self.assertEqual((menus["palette"], menus["text"]), (palette, text))
                self.assertEqual(menus["schemeOff"], palette != "")
                self.assertEqual(self.colours(), self.cli_colours(options))
                self.assertEqual(self.page.address(),
                                 self.server.url + ("?" + query if query else ""))
        self.assertEqual(self.page.b.errors(), [])

    def colour_parts(self):
        """The address's palette and scheme parameters."""
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.page.address()).query)
        return {k: v for k, v in query.items() if k in ("palette", "scheme", "colors")}

    def test_the_default_stays_out_of_the_address_until_the_user_picks_the_scheme(self):
        self.page.open(self.server.url)
        self.page.choose("intervals", "3")
        self.assertIn("intervals=3", self.page.address())
        self.assertEqual(self.colour_parts(), {})
        self.assertEqual(self.menus()["palette"], "YlGnBu")
        self.page.choose("method", "categories")
        self.assertEqual(self.menus()["palette"], "Set2")
        self.assertEqual(self.colour_parts(), {})
        self.page.choose("method", "counts")
        self.assertEqual(self.menus()["palette"], "YlGnBu")
        self.page.choose("palette", "")
        self.assertEqual(self.colour_parts(), {"scheme": ["1"]})
        menus = self.menus()
        self.assertEqual((menus["palette"], menus["scheme"], menus["schemeOff"]), ("", "1", False))
        self.assertEqual(self.colours(), self.cli_colours(["--intervals", "3", "--scheme", "1"]))
        self.page.choose("scheme", "2")
        self.assertEqual(self.colour_parts(), {"scheme": ["2"]})
        self.page.open(self.page.address())
        self.assertEqual(self.menus()["scheme"], "2")
        self.assertEqual(self.colours(), self.cli_colours(["--intervals", "3", "--scheme", "2"]))
        self.assertEqual(self.page.b.errors(), [])


class DisplayParts(ServedCase):
    """The display settings, which have no control, stay in the address as the controls
    change the rest."""

    def test_decimals_and_unit_survive_a_change_of_intervals(self):
        self.page.open(self.server.url + "?unit=births&decimals=1")
        self.page.choose("intervals", "3")
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.page.address()).query)
        self.assertEqual((query.get("unit"), query.get("decimals")), (["births"], ["1"]))
        self.assertEqual(self.page.b.evaluate(
            "document.getElementById('legend-title').textContent"), "BIR74 (births)")
        options = ["--unit", "births", "--decimals", "1", "--intervals", "3"]
        self.assertEqual(self.page.legend(),
                         [{"range": r["range"], "count": r["count"], "color": rgb(r["color"])}
                          for r in cli_legend(VUMAMAP, self.mdf, options)])
        self.assertEqual(self.page.b.errors(), [])


class CategoryHover(BrowserCase):
    """A map of categories named by the table beside the data file: the legend and the
    pointer's text give the labels."""

    OPTIONS = ["--var", "SID74", "--method", "categories"]

    def test_pointing_at_a_county_names_its_category(self):
        with open(os.path.join(self.dir, "nc.categories.tsv"), "w", encoding="utf-8") as f:
            f.write("variable\tcode\tlabel\n")
            f.writelines("SID74\t%d\tgroup %d\n" % (code, code) for code in range(1, 61))
        server = Server(VUMAMAP, self.mdf, "-q")
        self.addCleanup(server.stop)
        self.page.open(server.url + "?var=SID74&method=categories")
        self.assertEqual([r["range"] for r in self.page.legend()],
                         [r["range"] for r in cli_legend(VUMAMAP, self.mdf, self.OPTIONS)])
        fills = cli_fills(VUMAMAP, self.mdf, self.OPTIONS)
        labelled = 0
        for name, (codes, (x, y), _) in self.points.items():
            with self.subTest(county=name):
                value = fills[codes][1]
                labelled += value.startswith("group ")
                self.assertEqual(self.page.point_at(x, y), "%s (%s): %s" % (name, codes, value))
        self.assertGreater(labelled, 0, "some county shows a label")
        self.assertEqual(self.page.b.errors(), [])


class ScaleBarPage(ServedCase):
    """The scale bar in the pane's corner, served and offline, for the zoom drawn."""

    # The sample's counties span about 805 km from west to east at the state's middle
    # latitude (8.86 degrees of longitude at 35.2 N).
    NC_WIDTH_KM = 805

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.html = os.path.join(cls.dir, "bar.html")
        viewer_support.run(VUMAMAP, "html", cls.mdf, "-o", cls.html, "-q", "--scale-bar", "mi")

    def bar(self):
        return self.page.b.evaluate(
            "(() => { const b = document.getElementById('scale-bar');"
            " if (b.hidden) return null;"
            " const p = document.getElementById('map-pane').getBoundingClientRect();"
            " const r = b.getBoundingClientRect();"
            " const w = b.querySelector('.bar').getBoundingClientRect().width;"
            " const [x0, , x1] = vumamapViewer.scene().extent;"
            " const map = vumamapViewer.toClient(x1, 0).x - vumamapViewer.toClient(x0, 0).x;"
            " return {text: b.querySelector('.length').textContent, bar: w, map,"
            " left: r.left - p.left, bottom: p.bottom - r.bottom, pane: p.width}; })()")

    def check_bar(self, unit):
        bar = self.bar()
        self.assertIsNotNone(bar)
        number, shown_unit = bar["text"].split(" ")
        self.assertEqual(shown_unit, unit)
        length = float(number.replace(",", ""))
        digits = ("%.0e" % length)[0]
        self.assertIn(digits, "125", "a round length: %s" % bar["text"])
        km = length * (1.609344 if unit == "mi" else 1)
        self.assertAlmostEqual(bar["bar"] / bar["map"] * self.NC_WIDTH_KM / km, 1, delta=0.03,
                               msg=bar)
        # The longest round length within a quarter of the pane: the next would not fit.
        self.assertLessEqual(bar["bar"], bar["pane"] / 4 + 0.5)
        self.assertGreater(bar["bar"], bar["pane"] / 10)
        self.assertTrue(0 <= bar["left"] <= 16 and 0 <= bar["bottom"] <= 16, bar)
        return bar

    def zoom_in(self):
        self.page.b.evaluate("document.getElementById('map-pane').focus()")
        self.page.b.press("+", "Equal", 187)

    def test_the_bar_follows_the_zoom_and_is_drawn_only_when_asked(self):
        for query, unit in (("scale-bar=km", "km"), ("scale-bar=mi", "mi")):
            with self.subTest(query=query):
                self.page.open(self.server.url + "?" + query)
                before = self.check_bar(unit)
                for _ in range(3):
                    self.zoom_in()
                self.page.b.wait_for(READY)
                after = self.check_bar(unit)
                self.assertNotEqual(after["text"], before["text"])
        self.page.open(self.server.url)
        self.assertIsNone(self.bar())
        self.assertEqual(self.page.b.errors(), [])

    def test_the_offline_page_draws_its_bar(self):
        self.page.open("file://" + urllib.parse.quote(self.html))
        self.check_bar("mi")
        self.page.choose("var", "4")
        self.check_bar("mi")
        self.zoom_in()
        self.check_bar("mi")
        self.assertEqual(self.page.b.errors(), [])

    def test_offline_the_view_a_bar_would_mislead_in_has_none_unless_it_is_the_settings(self):
        folder = tempfile.mkdtemp(prefix="vumamap-far-")
        self.addCleanup(shutil.rmtree, folder)
        path = os.path.join(folder, "far.map")
        write_far_north_map(path)  # as a whole, from 30 to 70 degrees north
        whole = subprocess.run([VUMAMAP, "html", path, "-o", os.path.join(folder, "w.html"),
                                "--scale-bar"], capture_output=True, text=True)
        self.assertEqual(whole.returncode, 2)
        self.assertIn("no scale bar", whole.stderr)
        page = os.path.join(folder, "south.html")
        viewer_support.run(VUMAMAP, "html", path, "-o", page, "-q", "--zoom", "1", "--scale-bar")
        self.page.open("file://" + urllib.parse.quote(page))
        self.assertIsNotNone(self.bar())
        self.page.escape("vumamapViewer.scene().view.zoom === ''")
        self.assertIsNone(self.bar())
        self.assertEqual(self.page.b.errors(), [])


def crossing(a, b):
    """The first point where the open lines [x0, y0, x1, y1, ...] cross, or None."""
    for i in range(0, len(a) - 2, 2):
        ax, ay, bx, by = a[i:i + 4]
        for j in range(0, len(b) - 2, 2):
            cx, cy, dx, dy = b[j:j + 4]
            d = (bx - ax) * (dy - cy) - (by - ay) * (dx - cx)
            if d == 0:
                continue
            t = ((cx - ax) * (dy - cy) - (cy - ay) * (dx - cx)) / d
            u = ((cx - ax) * (by - ay) - (cy - ay) * (bx - ax)) / d
            if 0 <= t <= 1 and 0 <= u <= 1:
                return ax + t * (bx - ax), ay + t * (by - ay)
    return None


def path_lines(d):
    """The open lines of an SVG path of M and L commands, as flat lists."""
    lines = []
    for command in d.replace("L", " L").replace("M", " M").split():
        if command.startswith("M"):
            lines.append([])
            command = command[1:]
        elif command.startswith("L"):
            command = command[1:]
        if command:
            lines[-1].append(float(command))
    return lines


class GraticulePage(ServedCase):
    """The lines of longitude and latitude over the areas, served and offline, where the
    command line places those longitudes and latitudes."""

    # The sample spans 84.3 to 75.5 W and 33.9 to 36.6 N.
    MERIDIANS = list(range(-84, -75))
    PARALLELS = [34, 35, 36]

    GRATICULE = "document.querySelector('#map path.graticule')"

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.html = os.path.join(cls.dir, "graticule.html")
        viewer_support.run(VUMAMAP, "html", cls.mdf, "-o", cls.html, "-q", "--graticule", "1")
        viewer_support.run(VUMAMAP, "html", cls.mdf, "-o", os.path.join(cls.dir, "plain.html"), "-q")
        viewer_support.run(VUMAMAP, "html", cls.mdf, "-o", os.path.join(cls.dir, "state.html"), "-q",
                           "--level", "1", "--graticule", "1")

    def drawn_lines(self):
        return path_lines(self.page.b.evaluate(self.GRATICULE + ".getAttribute('d')"))

    def check_lines_in_place(self, view=None):
        """Every crossing of a meridian and a parallel drawn lies in the county (or outside
        every county) that the command line finds at that longitude and latitude; `view`:
        the parameters of the view drawn, whose drawing frame the server's hit takes."""
        lines = self.drawn_lines()
        self.assertEqual(len(lines), len(self.MERIDIANS) + len(self.PARALLELS))
        def span(line, k):
            return max(line[k::2]) - min(line[k::2])
        meridians = sorted((l for l in lines if span(l, 1) > span(l, 0)), key=lambda l: sum(l[0::2]) / len(l))
        parallels = sorted((l for l in lines if span(l, 0) > span(l, 1)), key=lambda l: sum(l[1::2]) / len(l))
        self.assertEqual(len(meridians), len(self.MERIDIANS))
        agreeing, inside = 0, 0
        for lon, meridian in zip(self.MERIDIANS, meridians):
            for lat, parallel in zip(self.PARALLELS, parallels):
                point = crossing(meridian, parallel)
                self.assertIsNotNone(point, (lon, lat))
                _, hit = self.server.json("api/hit", dict(view or {}, x=str(round(point[0])),
                                                          y=str(round(point[1])), graticule="1"))
                drawn = [a["codes"] for a in hit["areas"]]
                cli = viewer_support.run(VUMAMAP, "hit", self.mdf, str(lon), str(lat), "--lonlat")
                there = [line.split("\t")[0] for line in cli.splitlines() if "\t" in line]
                agreeing += drawn == there
                inside += bool(there)
        # The lines are reduced to the screen's cells: a crossing by a county line may fall
        # on the other side of it.
        self.assertGreaterEqual(inside, 10)
        self.assertGreaterEqual(agreeing, len(self.MERIDIANS) * len(self.PARALLELS) - 2)

    def check_over_the_areas_and_moved_with_them(self):
        # The area pointed at comes to the top of the areas, still under the lines.
        _, (x, y), _ = self.points["Wake"]
        self.assertIsNotNone(self.page.point_at(x, y))
        order = self.page.b.evaluate(
            "[...document.querySelector('#map svg g').children].map(c => c.classList[0])")
        self.assertEqual(order[-2:], ["graticule", "border"])
        self.assertEqual(set(order[:-2]), {"area"})
        self.assertEqual(self.page.b.evaluate(self.GRATICULE + ".getAttribute('stroke')"), "#b4b4b4")
        # A point of a line lands where the areas' transform puts its drawing point, after
        # the wheel's zoom too.
        x, y = self.drawn_lines()[0][:2]
        where = ("(() => { const p = %s; const m = p.getScreenCTM();"
                 " const q = new DOMPoint(%f, %f).matrixTransform(m);"
                 " const c = vumamapViewer.toClient(%f, %f); return [q.x - c.x, q.y - c.y]; })()"
                 % (self.GRATICULE, x, y, x, y))
        for _ in range(2):
            dx, dy = self.page.b.evaluate(where)
            self.assertLess(abs(dx) + abs(dy), 0.5)
            self.page.b.evaluate("document.getElementById('map-pane').focus()")
            self.page.b.press("+", "Equal", 187)

    def test_the_served_page_draws_the_lines_where_their_degrees_are(self):
        self.page.open(self.server.url + "?graticule=1")
        self.check_lines_in_place()
        self.check_over_the_areas_and_moved_with_them()
        self.page.open(self.server.url + "?graticule=2")
        self.assertEqual(len(self.drawn_lines()), 5 + 2)  # 84 to 76 W, 34 and 36 N
        self.page.open(self.server.url)
        self.assertEqual(self.drawn_lines(), [])
        self.assertEqual(self.page.b.errors(), [])

    def test_the_offline_page_draws_the_lines_of_its_setting(self):
        self.page.open("file://" + urllib.parse.quote(self.html))
        self.check_lines_in_place()
        self.check_over_the_areas_and_moved_with_them()
        self.page.choose("var", "4")
        self.assertEqual(len(self.drawn_lines()), len(self.MERIDIANS) + len(self.PARALLELS))
        self.page.open("file://" + urllib.parse.quote(os.path.join(self.dir, "plain.html")))
        self.assertEqual(self.drawn_lines(), [])
        # A view the page moves to, not the setting's own, has its lines too.
        self.page.open("file://" + urllib.parse.quote(os.path.join(self.dir, "state.html")))
        _, (x, y), _ = self.points["Wake"]
        self.page.click_at(x, y, SHAPES + " === 100")
        self.check_lines_in_place({"zoom": "37", "level": "2"})
        self.assertEqual(self.page.b.errors(), [])

    def test_the_canvas_draws_them_grey_over_the_fills(self):
        _, scene = self.server.json("api/scene", {"px": "0", "graticule": "1"})
        meridian = max(scene["graticule"], key=lambda l: max(l[1::2]) - min(l[1::2]))
        middle = len(meridian) // 4 * 2
        x, y = meridian[middle], meridian[middle + 1]
        looks = {}
        for query in ("graticule=1&drawing=canvas", "drawing=canvas"):
            self.page.open(self.server.url + "?" + query)
            looks[query] = canvas_pixels(self.page, x, y, 1)
        grey = (0xb4, 0xb4, 0xb4)
        def off_grey(pixels):
            return min(sum(abs(c - g) for c, g in zip(p, grey)) for p in pixels)
        self.assertNotEqual(looks["drawing=canvas"], looks["graticule=1&drawing=canvas"])
        self.assertLess(off_grey(looks["graticule=1&drawing=canvas"]), off_grey(looks["drawing=canvas"]))
        self.assertEqual(self.page.b.errors(), [])

    def test_refused_lines_show_the_reason(self):
        self.page.open(self.server.url + "?graticule=0.001")
        self.assertIn("take a wider step",
                      self.page.b.evaluate("document.getElementById('error').textContent"))
        self.assertEqual(self.page.b.evaluate("document.getElementById('title').textContent"),
                         "The map could not be drawn")
        refused = subprocess.run([VUMAMAP, "html", self.mdf, "-o", os.path.join(self.dir, "x.html"),
                                  "--graticule", "0.001"], capture_output=True, text=True)
        self.assertEqual(refused.returncode, 2)
        self.assertIn("take a wider step", refused.stderr)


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


def shared_vertex(scene):
    """A drawing point where two areas of a scene meet, well inside the map: a vertex that
    appears in the rings of two areas."""
    owners = {}
    for i, area in enumerate(scene["areas"]):
        for ring in area["rings"]:
            for k in range(0, len(ring), 2):
                owners.setdefault((ring[k], ring[k + 1]), set()).add(i)
    x0, y0, x1, y1 = scene["extent"]
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    shared = [p for p, o in owners.items() if len(o) >= 2]
    return min(shared, key=lambda p: (p[0] - cx) ** 2 + (p[1] - cy) ** 2)


def canvas_pixels(page, x, y, around=0):
    """[r, g, b] of each pixel of the page's canvas within `around` pixels of the drawing
    point, the middle one first."""
    where = page.b.evaluate("vumamapViewer.toClient(%d, %d)" % (x, y))
    return page.b.evaluate(
        "(() => { const c = document.querySelector('#map canvas');"
        " const r = c.getBoundingClientRect(); const k = c.width / r.width; const n = %d;"
        " const d = c.getContext('2d').getImageData(Math.round((%f - r.left) * k) - n,"
        " Math.round((%f - r.top) * k) - n, 2 * n + 1, 2 * n + 1).data;"
        " const out = []; for (let i = 0; i < d.length; i += 4) out.push([d[i], d[i + 1], d[i + 2]]);"
        " const middle = out.splice((out.length - 1) / 2, 1); return middle.concat(out); })()"
        % (around, where["x"], where["y"]))


class StateLevel(ServedCase):
    """The state drawn by its counties shows their dissolved outline: no county line inside;
    the counties drawn show theirs."""

    def test_no_county_line_crosses_the_state(self):
        _, _, body = self.server.get("api/scene", {"px": "0"})
        x, y = shared_vertex(json.loads(body))
        self.page.open(self.server.url + "?level=1&drawing=canvas")
        self.assertEqual(self.page.shapes(), 1)
        state = self.page.b.evaluate("vumamapViewer.scene().areas[0].fill")
        self.assertEqual(rgb(state), "rgb(%d, %d, %d)" % tuple(canvas_pixels(self.page, x, y)[0]))
        self.assertEqual(self.page.b.errors(), [])

    def test_the_canvas_outlines_the_counties_by_default(self):
        # No width named: the page's own, not none.
        _, _, body = self.server.get("api/scene", {"px": "0"})
        x, y = shared_vertex(json.loads(body))
        self.page.open(self.server.url + "?drawing=canvas&outline=%23ff0000")
        # The line is thinner than a pixel: the reddest pixel around the meeting point.
        pixels = canvas_pixels(self.page, x, y, 1)
        self.assertGreater(max(r - max(g, b) for r, g, b in pixels), 60, pixels)
        self.page.open(self.server.url + "?outline=%23ff0000")
        self.assertEqual(self.page.b.evaluate(
            "document.querySelector('#map svg g').getAttribute('stroke-width')"), "0.7")
        self.assertEqual(self.page.b.errors(), [])


class StyledPage(ServedCase):
    """The page with render's style: title, subtitle, source, borders and labels, and no
    statistic for its readers."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.html = os.path.join(cls.dir, "styled.html")
        viewer_support.run(VUMAMAP, "html", cls.mdf, "-o", cls.html, "-q", "--title", "Births",
                           "--subtitle", "North Carolina, 1974", "--source", "Source: NC",
                           "--borders", "1", "--labels")

    def shown(self, element):
        return self.page.b.evaluate(
            "(e => e.offsetParent === null ? null : e.textContent)(document.getElementById(%r))"
            % element)

    def check_styled(self):
        self.assertEqual(self.shown("title"), "Births")
        self.assertEqual(self.shown("subtitle"), "North Carolina, 1974")
        self.assertEqual(self.shown("source"), "Source: NC")
        self.assertIsNone(self.shown("status"))
        self.assertNotIn("points", self.page.b.evaluate("document.body.innerText"))
        labels = self.page.b.evaluate("[...document.querySelectorAll('#map .labels text')]"
                                      ".map(t => t.textContent)")
        self.assertIn("Wake", labels)
        self.assertGreater(len(self.page.b.evaluate("vumamapViewer.scene().borders")), 0)
        self.assertEqual(self.page.b.errors(), [])

    def test_the_offline_page_shows_the_style(self):
        self.page.open("file://" + urllib.parse.quote(self.html))
        self.check_styled()

    def test_the_served_page_takes_the_style_as_parameters(self):
        query = urllib.parse.urlencode({"title": "Births", "subtitle": "North Carolina, 1974",
                                        "source": "Source: NC", "borders": "1", "labels": "name"})
        self.page.open(self.server.url + "?" + query)
        self.check_styled()

    def test_details_are_shown_only_when_asked(self):
        self.page.open(self.server.url + "?details")
        # The line is written at the frame after the drawing, which may come after "ready".
        self.page.b.wait_for("document.body.dataset.drawnMs !== undefined")
        self.assertRegex(self.shown("status"), r"^100 areas, \d+ points, drawn as svg in \d+ ms$")


class LegendExploring(ServedCase):
    """The legend to explore with, and the page by keyboard alone."""

    def area_looks(self):
        return self.page.b.evaluate(
            "[...document.querySelectorAll('#map path.area')].map(p =>"
            " ({fill: p.getAttribute('fill'), dim: p.classList.contains('dim')}))")

    def row_centre(self, row):
        return self.page.b.evaluate(
            "(r => ({x: r.left + r.width / 2, y: r.top + r.height / 2}))(document.querySelector("
            "'#legend button[data-row=\"%d\"]').getBoundingClientRect())" % row)

    def test_pointing_at_a_row_dims_every_area_outside_it_and_a_click_hides_its_class(self):
        self.page.open(self.server.url)
        colour = self.page.b.evaluate("vumamapViewer.scene().legend[0].color")
        where = self.row_centre(0)
        self.page.b.move_to(where["x"], where["y"])
        looks = self.area_looks()
        self.assertEqual(sum(1 for a in looks if not a["dim"]), 20)
        for look in looks:
            self.assertEqual(look["dim"], look["fill"].lower() != colour.lower(), look)
        self.page.b.click(where["x"], where["y"])
        self.page.b.move_to(5, 5)
        looks = self.area_looks()
        self.assertEqual(sum(1 for a in looks if a["fill"] == "none"), 20)
        self.assertFalse(any(a["dim"] for a in looks))
        self.assertEqual(self.page.b.evaluate(
            "document.querySelector('#legend button[data-row=\"0\"]').getAttribute('aria-pressed')"),
            "false")
        self.assertEqual(self.page.b.errors(), [])

    def test_the_pointed_areas_row_is_marked(self):
        self.page.open(self.server.url)
        codes, (x, y), _ = self.points["Wake"]
        self.page.point_at(x, y)
        marked = self.page.b.evaluate("[...document.querySelectorAll('#legend li.current')]"
                                      ".map(li => li.querySelector('.swatch').style.background)")
        fill = self.page.b.evaluate(
            "document.querySelector('#map path[data-codes=\"%s\"]').getAttribute('fill')" % codes)
        self.assertEqual(marked, [rgb(fill)])

    def test_a_keyboard_walk_changes_the_intervals_and_the_colours_follow(self):
        self.page.open(self.server.url)
        focused = []
        for _ in range(12):
            self.page.b.press("Tab", "Tab", 9)
            focused.append(self.page.b.evaluate("document.activeElement.id"))
            if focused[-1] == "intervals":
                break
        self.assertEqual(focused[-1], "intervals", focused)
        self.assertEqual(focused[0], "var", "the controls come first")
        self.page.b.press("ArrowDown", "ArrowDown", 40)
        self.page.b.wait_for("document.querySelectorAll('#legend li').length === 6")
        self.page.b.wait_for(READY)
        fills = cli_fills(VUMAMAP, self.mdf, ["--intervals", "6"])
        self.assertEqual(self.page.fills(), {c: a[2] for c, a in fills.items()})
        self.assertEqual(self.page.b.errors(), [])


def write_far_north_map(path):
    """A map in longitude and latitude of two states: one in the middle latitudes, one far to
    the west and north (as Alaska is), each of one county."""
    def unit(name, codes, lon0, lat0, lon1, lat1):
        ring = "\n".join("%.4f %.4f" % p for p in
                         [(lon0, lat0), (lon1, lat0), (lon1, lat1), (lon0, lat1)])
        return "[GeoUnit]\nName=%s\nAreaStructure=%s\n[Polygon]\n%s\n" % (name, codes, ring)
    with open(path, "w", encoding="utf-8") as f:
        f.write("[Map]\nMapName=Two states\nLongLat=Yes\n[AreaLevels]\nName=State\nName=County\n")
        f.write("[GeoGroup]\nName=South\nAreaStructure=1\n")
        f.write(unit("Middle", "1 1", -100, 30, -80, 45) + "[EndGroup]\n")
        f.write("[GeoGroup]\nName=North\nAreaStructure=2\n")
        f.write(unit("Far", "2 1", -170, 55, -140, 70) + "[EndGroup]\n")


class RefittedZoom(BrowserCase):
    """A click into an area far from the map's middle shows it north up, filling the view."""

    def test_a_zoom_into_the_far_state_is_north_up(self):
        folder = tempfile.mkdtemp(prefix="vumamap-far-")
        self.addCleanup(shutil.rmtree, folder)
        path = os.path.join(folder, "far.map")
        write_far_north_map(path)
        server = Server(VUMAMAP, path, "-q")
        self.addCleanup(server.stop)

        def tilts():
            ring = self.page.b.evaluate("vumamapViewer.scene().areas[0].rings[0]")
            corners = [(ring[k], ring[k + 1]) for k in range(0, len(ring), 2)]
            self.assertEqual(len(corners), 4)
            (w0, s0), (e0, _), (e1, n1), (w1, _) = corners
            width = abs(e0 - w0)
            # How far the west and east sides lean, as a share of the width: north up, they
            # lean alike towards the middle.
            return (w1 - w0) / width, (e1 - e0) / width

        self.page.open(server.url + "?level=1")
        whole = self.page.b.evaluate("vumamapViewer.scene().areas.map(a => a.name)")
        self.assertEqual(whole, ["South", "North"])
        x, y = self.page.b.evaluate(
            "(a => [(a[0] + a[4]) / 2, (a[1] + a[5]) / 2])(vumamapViewer.scene().areas[1].rings[0])")
        self.page.click_at(x, y, "vumamapViewer.scene().view.zoom === '2'")
        west, east = tilts()
        self.assertAlmostEqual(west, -east, delta=0.02)
        # Filling the view: the view's extent is the area's own, to the cell its points are
        # reduced to.
        ring = self.page.b.evaluate("vumamapViewer.scene().areas[0].rings[0]")
        extent = self.page.b.evaluate("vumamapViewer.scene().extent")
        cell = self.page.b.evaluate("vumamapViewer.scene().cell")
        for got, want in zip(extent, [min(ring[0::2]), min(ring[1::2]),
                                      max(ring[0::2]), max(ring[1::2])]):
            self.assertAlmostEqual(got, want, delta=cell)
        self.assertEqual(self.page.b.errors(), [])


class EmbeddedPage(unittest.TestCase):
    """`html --embed` in an iframe of an article at two widths: the whole map and legend in
    view."""

    @classmethod
    def setUpClass(cls):
        cls.dir, cls.mdf = viewer_support.sample_copy(SAMPLE)
        viewer_support.run(VUMAMAP, "html", cls.mdf, "-o", os.path.join(cls.dir, "map.html"),
                           "-q", "--embed", "--title", "Births", "--source", "Source: NC")
        handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=cls.dir)
        handler.log_message = lambda *a: None
        cls.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=cls.httpd.serve_forever, daemon=True).start()
        cls.page = Page(Browser(width=1400, height=1000))

    @classmethod
    def tearDownClass(cls):
        cls.page.b.close()
        cls.httpd.shutdown()
        cls.httpd.server_close()
        shutil.rmtree(cls.dir)

    def test_the_map_and_legend_stay_in_view_at_400_and_1200_pixels(self):
        for width, height in ((400, 520), (1200, 800)):
            with self.subTest(width=width):
                article = "article-%d.html" % width
                with open(os.path.join(self.dir, article), "w") as f:
                    f.write("<!DOCTYPE html><p>An article.</p><iframe id=f src='map.html' "
                            "style='width:%dpx;height:%dpx;border:0'></iframe>" % (width, height))
                self.page.b.open("http://127.0.0.1:%d/%s" % (self.httpd.server_address[1], article),
                                 ready="document.getElementById('f').contentDocument &&"
                                       " document.getElementById('f').contentDocument.body &&"
                                       " document.getElementById('f').contentDocument.body"
                                       ".dataset.state === 'ready'")
                boxes = self.page.b.evaluate(
                    "(d => Object.fromEntries(['map-pane', 'legend', 'source', 'controls']"
                    ".map(id => [id, (r => [r.left, r.top, r.right, r.bottom])("
                    "d.getElementById(id).getBoundingClientRect())])))"
                    "(document.getElementById('f').contentDocument)")
                drawn = self.page.b.evaluate(
                    "(w => { const s = w.vumamapViewer.scene(); const [x0, y0, x1, y1] = s.extent;"
                    " const a = w.vumamapViewer.toClient(x0, y1), b = w.vumamapViewer.toClient(x1, y0);"
                    " return [a.x, a.y, b.x, b.y]; })(document.getElementById('f').contentWindow)")
                left, top, right, bottom = drawn
                self.assertGreaterEqual(left, 0)
                self.assertGreaterEqual(top, 0)
                self.assertLessEqual(right, width)
                self.assertLessEqual(bottom, height)
                self.assertGreater(right - left, width * 0.8, "the map fills the width")
                for part in ("legend", "source"):
                    self.assertLessEqual(boxes[part][3], height, part)
                    self.assertLessEqual(boxes[part][2], width, part)
                self.assertEqual(boxes["controls"], [0, 0, 0, 0], "no controls")


if __name__ == "__main__":
    viewer_support.main(sys.modules[__name__])
