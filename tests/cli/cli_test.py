#!/usr/bin/env python3
"""Runs the built `vumamap` host as a user would, on the bundled North Carolina sample.

usage: cli_test.py PATH/TO/vumamap PATH/TO/examples/nc
"""

import functools
import os
import pty
import select
import re
import resource
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import json
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
VUMAMAP = None
SAMPLE = None


def run(*args, stdin=None, timeout=120):
    return subprocess.run([VUMAMAP, *args], capture_output=True, text=True, stdin=stdin,
                          timeout=timeout)


# The component a command line needs beyond the theme component, or None.
def component_of(args):
    if not args:
        return None
    command = args[0]
    if command == "render" or (command == "palettes" and ("-o" in args or "--output" in args)):
        return "render"
    if command == "hit" and "--svg" in args:
        return "render"
    if command in ("html", "serve"):
        return "web"
    if command in ("import", "join"):
        return "import"
    return None


@functools.lru_cache(maxsize=None)
def built(component):
    """Whether the host was built with the component: a command of one it left out says so
    before it reads anything."""
    probes = {"render": ("render", "none.mdf", "-o", "x.svg"),
              "web": ("html", "none.mdf", "-o", "x.html"),
              "import": ("import", "-o", "x.map", "none.geojson")}
    return "left out" not in run(*probes[component]).stderr


def skip_unless_runs(case, args):
    """Skips the test (or the subtest it is in) when the command line needs a component the
    host was built without."""
    component = component_of(args)
    if component and not built(component):
        case.skipTest(f"built without the {component} component")


def needs(component):
    """A test that runs only when the host was built with the component."""
    def wrap(test):
        @functools.wraps(test)
        def run_test(self, *args, **kwargs):
            if not built(component):
                self.skipTest(f"built without the {component} component")
            return test(self, *args, **kwargs)
        return run_test
    return wrap


def write_big_map(path, units=400, points=5000):
    """A map of `units` squares of `points` points each, large enough that its load and the
    save of its compiled form take a while."""
    ring = "\n".join(f"{i % 100}.5 {i // 100}.25" for i in range(points))
    with open(path, "w", encoding="utf-8") as f:
        f.write("[Map]\nMapName=Big\n[AreaLevels]\nName=Unit\n")
        for u in range(units):
            f.write(f"[GeoUnit]\nName=U{u}\nAreaStructure={u + 1}\n[Polygon]\n{ring}\n")


def temporary_files(folder):
    return [n for n in os.listdir(folder) if ".tmp" in n]


def legend_rows(output):
    """The legend table as a list of dicts; the header line is checked on the way."""
    lines = output.strip().split("\n")
    assert lines[0] == "range\tlow\thigh\tcount\tcolor", lines[0]
    rows = []
    for line in lines[1:]:
        rng, low, high, count, color = line.split("\t")
        rows.append({"range": rng, "low": float(low) if low else None,
                     "high": float(high) if high else None, "count": int(count),
                     "color": color})
    return rows


def parse_path(d):
    """The rings of a path as lists of drawing points (the SVG keeps y negated): points
    given with M and L, and after an "l" each pair a step from the point before."""
    rings = []
    for sub in re.findall(r"M[^MZ]*Z?", d):
        head, _, steps = sub.rstrip("Z").partition("l")
        nums = [int(n) for n in re.findall(r"-?\d+", head)]
        pts = [(nums[i], nums[i + 1]) for i in range(0, len(nums) - 1, 2)]
        deltas = [int(n) for n in re.findall(r"-?\d+", steps)]
        for i in range(0, len(deltas) - 1, 2):
            pts.append((pts[-1][0] + deltas[i], pts[-1][1] + deltas[i + 1]))
        rings.append([(x, -y) for x, y in pts])
    return rings


def inside(ring, x, y):
    """Even-odd point-in-polygon test, for rings that do not cross themselves."""
    result = False
    n = len(ring)
    for i in range(n):
        (x1, y1), (x2, y2) = ring[i], ring[(i + 1) % n]
        if (y1 > y) != (y2 > y):
            xc = x1 + (y - y1) * (x2 - x1) / (y2 - y1)
            if x < xc:
                result = not result
    return result


def on_terminal(args, react, timeout=60):
    """Runs the host with a terminal for its input and output, calling react(seen, pid, fd)
    with everything it wrote so far after each chunk (react returns what it read itself, if
    anything); returns the exit status and the output."""
    try:
        pid, fd = pty.fork()
    except OSError as e:
        raise unittest.SkipTest(f"no pseudo-terminal here: {e}")
    if pid == 0:
        os.execv(VUMAMAP, [VUMAMAP, *args])
    seen = b""
    deadline = time.time() + timeout
    while time.time() < deadline:
        ready, _, _ = select.select([fd], [], [], 1.0)
        if not ready:
            continue
        try:
            chunk = os.read(fd, 4096)
        except OSError:  # the terminal closes when the host ends
            break
        if not chunk:
            break
        seen += chunk
        seen += react(seen, pid, fd) or b""
    _, status = os.waitpid(pid, 0)
    os.close(fd)
    return os.waitstatus_to_exitcode(status), seen.decode("utf-8", "replace")


class Workspace(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="vumamap-cli-")
        for name in ("nc.map", "nc.mdf"):
            shutil.copy(os.path.join(SAMPLE, name), self.dir)
        self.mdf = os.path.join(self.dir, "nc.mdf")
        self.map = os.path.join(self.dir, "nc.map")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def path(self, name):
        return os.path.join(self.dir, name)


class RenderTest(Workspace):
    def render(self, *options):
        out = self.path("out.svg")
        r = run("render", self.mdf, "-o", out, *options)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout.strip(), out)
        return ET.parse(out).getroot()

    @needs("render")
    def test_every_county_is_filled_with_the_colour_of_its_interval(self):
        options = ("--var", "BIR74", "--intervals", "5", "--scheme", "3")
        root = self.render(*options)
        legend = run("legend", self.mdf, *options)
        self.assertEqual(legend.returncode, 0, legend.stderr)
        rows = legend_rows(legend.stdout)
        self.assertEqual(len(rows), 5)
        self.assertEqual(sum(r["count"] for r in rows), 100)

        paths = root.findall(f".//{SVG}path[@class='area']")
        self.assertEqual(len(paths), 100)
        for p in paths:
            tooltip = p.find(f"{SVG}title").text
            name, value = tooltip.rsplit(": ", 1)
            v = float(value.replace(",", ""))
            expected = None
            for i, row in enumerate(rows):
                upper = rows[i + 1]["low"] if i + 1 < len(rows) else float("inf")
                if row["low"] <= v < upper:
                    expected = row["color"]
            self.assertEqual(p.get("fill"), expected, tooltip)

    @needs("render")
    def test_title_legend_and_no_data_entry(self):
        root = self.render("--var", "SID79", "--var2", "BIR79", "--calc", "ratio",
                           "--method", "jenks", "--intervals", "4")
        self.assertEqual(root.find(f"{SVG}title").text,
                         "SID79 / BIR79 (Ratio): North Carolina SIDS")
        texts = [t.text for t in root.iter(f"{SVG}text")]
        self.assertIn("SID79 / BIR79 (Ratio): North Carolina SIDS", texts)
        self.assertIn("SID79 / BIR79 (Ratio)", texts)  # the legend's heading
        entries = root.findall(f".//{SVG}g[@class='entry']")
        self.assertEqual(len(entries), 4)

        # A county without a value shows the no-data entry.
        with open(self.mdf, encoding="utf-8") as f:
            text = f.read()
        text = text.replace("37\t1\tAlamance\t4,672\t13\t", "37\t1\tAlamance\t4,672\tNA\t")
        with open(self.mdf, "w", encoding="utf-8") as f:
            f.write(text)
        root = self.render("--var", "SID74")
        entries = root.findall(f".//{SVG}g[@class='entry']")
        self.assertEqual(entries[-1].find(f"{SVG}text").text, "No data (1)")
        # Light grey, not the white of the page.
        self.assertEqual(entries[-1].find(f"{SVG}rect").get("fill"), "#d3d3d3")
        alamance = [p for p in root.findall(f".//{SVG}path")
                    if p.find(f"{SVG}title").text.startswith("Alamance")]
        self.assertEqual(alamance[0].get("fill"), "#d3d3d3")
        self.assertIn("<no data>", alamance[0].find(f"{SVG}title").text)

    @needs("render")
    def test_user_bounds_and_colours(self):
        # Two breaks make three intervals; the lowest starts at the smallest value.
        options = ("--var", "BIR74", "--method", "bounds", "--bounds", "1000,5000")
        root = self.render(*options, "--colors", "#ff0000,#00ff00,#0000ff")
        fills = {p.get("fill") for p in root.findall(f".//{SVG}path[@class='area']")}
        self.assertEqual(fills, {"#ff0000", "#00ff00", "#0000ff"})
        legend = legend_rows(run("legend", self.mdf, *options).stdout)
        self.assertEqual([r["low"] for r in legend], [248.0, 1000.0, 5000.0])
        self.assertEqual([r["high"] for r in legend], [999.0, 4999.0, 21588.0])
        self.assertEqual(sum(r["count"] for r in legend), 100)

    def test_legend_table_bounds_are_rounded_unless_exact(self):
        # A bound one step below the next is 2.7900000000000005 in binary.
        options = ("--var", "NWBIR79", "--var2", "NWBIR74", "--calc", "ratio",
                   "--method", "widths", "--intervals", "2", "--decimals", "data")
        rounded = run("legend", self.mdf, *options).stdout.split("\n")
        exact = run("legend", self.mdf, *options, "--exact").stdout.split("\n")
        self.assertEqual(rounded[1].split("\t")[:3], ["0.60 to 2.79", "0.6", "2.79"])
        self.assertEqual(exact[1].split("\t")[:3], ["0.60 to 2.79", "0.6", "2.7900000000000005"])
        self.assertEqual(rounded[2].split("\t")[1], "2.8")
        self.assertEqual(exact[2].split("\t")[1], "2.8000000000000003")
        # Read back, a rounded bound is the legend's to 12 significant digits.
        for r, e in zip(legend_rows("\n".join(rounded)), legend_rows("\n".join(exact))):
            self.assertAlmostEqual(r["high"], e["high"], delta=abs(e["high"]) * 1e-12)

    def test_reverse_turns_the_users_colours_round_too(self):
        colours = ["#ff0000", "#00ff00", "#0000ff"]
        options = ("--var", "BIR74", "--intervals", "3", "--colors", ",".join(colours))
        plain = legend_rows(run("legend", self.mdf, *options).stdout)
        reversed_ = legend_rows(run("legend", self.mdf, *options, "--reverse").stdout)
        self.assertEqual([r["color"] for r in plain], colours)
        self.assertEqual([r["color"] for r in reversed_], colours[::-1])
        self.assertEqual([r["count"] for r in reversed_], [r["count"] for r in plain])

    @needs("render")
    def test_a_level_without_values_says_where_they_are(self):
        out = self.path("state.svg")
        r = run("render", self.mdf, "-o", out, "--level", "1")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("no area at level 1 has a value for BIR74; the values are at level 2",
                      r.stderr)
        entries = ET.parse(out).getroot().findall(f".//{SVG}g[@class='entry']")
        self.assertEqual([e.find(f"{SVG}text").text for e in entries], ["No data (1)"])
        legend = run("legend", self.mdf, "--level", "1")
        self.assertEqual([r["range"] for r in legend_rows(legend.stdout)], ["No data"])
        self.assertEqual(run("legend", self.mdf, "--level", "1", "-q").stderr, "")
        # The whole map has no codes, so its hover text has no brackets.
        root = self.render("--level", "0")
        titles = [p.find(f"{SVG}title").text
                  for p in root.findall(f".//{SVG}path[@class='area']")]
        self.assertEqual(titles, ["North Carolina SIDS: <no data>"])

    @needs("render")
    def test_fewer_distinct_values_than_intervals(self):
        with open(self.mdf, encoding="utf-8") as f:
            lines = f.read().split("\n")
        high = 0
        for i, line in enumerate(lines[12:], start=12):
            fields = line.split("\t")
            if len(fields) > 3:
                fields[3] = "4,673" if i % 3 == 0 else "5"
                high += fields[3] == "4,673"
                lines[i] = "\t".join(fields)
        with open(self.mdf, "w", encoding="utf-8") as f:
            f.write("\n".join(lines))
        for method in ("counts", "widths", "jenks"):
            with self.subTest(method=method):
                r = run("legend", self.mdf, "--var", "BIR74", "--method", method)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(r.stderr.count("only 2 distinct values for 5 intervals"), 1,
                                 r.stderr)
                rows = legend_rows(r.stdout)
                self.assertEqual(rows[0]["low"], 5.0)
                self.assertEqual(rows[-1]["high"], 4673.0)
                self.assertEqual(sum(row["count"] for row in rows), 100)
                if method != "widths":
                    self.assertEqual(len(rows), 2, r.stdout)
                    self.assertTrue(all(row["count"] > 0 for row in rows), r.stdout)
        entries = self.render("--var", "BIR74").findall(f".//{SVG}g[@class='entry']")
        self.assertEqual([e.find(f"{SVG}text").text for e in entries],
                         [f"5 to 5 ({100 - high})", f"4,673 to 4,673 ({high})"])

    def test_a_value_that_is_not_a_number_is_missing_and_named(self):
        with open(self.mdf, encoding="utf-8") as f:
            text = f.read()
        text = text.replace("37\t1\tAlamance\t4,672\t", "37\t1\tAlamance\tfour\t")
        text = text.replace("37\t3\tAlexander\t1,333\t", "37\t3\tAlexander\t12abc\t")
        with open(self.mdf, "w", encoding="utf-8") as f:
            f.write(text)
        r = run("legend", self.mdf, "--var", "BIR74")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stderr.strip(),
                         "vumamap: warning: Values that are not numbers are held as missing: "
                         "2, the first at line 13, column 4 (BIR74): four")
        rows = legend_rows(r.stdout)
        self.assertEqual(rows[0]["low"], 248.0)
        self.assertEqual(rows[-1], {"range": "No data", "low": None, "high": None, "count": 2,
                                    "color": "#d3d3d3"})
        self.assertEqual(run("legend", self.mdf, "-q").stderr, "")
        info = run("info", self.mdf, "-q")
        self.assertIn("variable 1\tBIR74\tdecimals 0\tmissing 2\n", info.stdout)

    @needs("render")
    def test_zoom_and_level(self):
        root = self.render("--zoom", "37", "--level", "1")
        self.assertEqual(len(root.findall(f".//{SVG}path[@class='area']")), 1)

    @needs("render")
    def test_detail_keeps_points_of_the_map_and_exact_keeps_them_all(self):
        def points(root):
            return [pt for p in root.findall(f".//{SVG}path[@class='area']")
                    for ring in parse_path(p.get("d")) for pt in ring]
        exact = points(self.render("--detail", "exact"))
        info = run("info", self.map).stdout
        self.assertIn("points\t%d\n" % len(exact), info)  # every point of the map
        coarse = points(self.render("--detail", "2"))
        self.assertLess(len(coarse), len(exact) * 0.7)
        self.assertTrue(set(coarse) <= set(exact))
        r = run("render", self.mdf, "-o", self.path("x.svg"), "--detail", "2", "--verbose")
        self.assertIn("note: drawn at 2 px: %s of " % f"{len(coarse):,}", r.stderr)
        r = run("render", self.mdf, "-o", self.path("x.svg"), "--detail", "0")
        self.assertEqual(r.returncode, 2)
        self.assertIn("--detail wants more than 0", r.stderr)

    @needs("render")
    def test_a_map_file_alone_is_drawn_as_outlines(self):
        out = self.path("map.svg")
        r = run("render", self.map, "-o", out)
        self.assertEqual(r.returncode, 0, r.stderr)
        paths = ET.parse(out).getroot().findall(f".//{SVG}path[@class='area']")
        self.assertEqual(len(paths), 100)
        self.assertTrue(all(p.get("fill") == "none" for p in paths))

    @needs("render")
    def test_the_map_is_upright_and_wider_than_tall(self):
        root = self.render("--var", "BIR74")
        xs, ys = [], []
        names = {}
        for p in root.findall(f".//{SVG}path[@class='area']"):
            rings = parse_path(p.get("d"))
            pts = [pt for ring in rings for pt in ring]
            name = p.find(f"{SVG}title").text.split(" (")[0]
            names[name] = (sum(x for x, _ in pts) / len(pts), sum(y for _, y in pts) / len(pts))
            xs += [x for x, _ in pts]
            ys += [y for _, y in pts]
        # The frame's longer side spans 32000 units; the projected counties fill most of it.
        self.assertGreater(min(xs), 0)
        self.assertLess(max(xs), 32000)
        self.assertGreater(max(xs) - min(xs), 30000)
        self.assertLess(max(ys) - min(ys), (max(xs) - min(xs)) / 2)
        # Cherokee lies west of Dare; Ashe (on the Virginia line) north of Brunswick (coast).
        self.assertLess(names["Cherokee"][0], names["Dare"][0])
        self.assertGreater(names["Ashe"][1], names["Brunswick"][1])

    @needs("render")
    def test_an_existing_output_is_replaced_and_inputs_are_never_written(self):
        out = self.path("out.svg")
        with open(out, "w") as f:
            f.write("old")
        self.render("--var", "BIR74")
        with open(out) as f:
            self.assertTrue(f.read().startswith("<?xml"))
        with open(self.mdf, "rb") as f:
            before = f.read()
        # An input's own name is no picture's; reached by a link named like one, it is refused.
        r = run("render", self.mdf, "-o", self.mdf)
        self.assertEqual(r.returncode, 2)
        self.assertIn("ending in .svg, .png or .pdf", r.stderr)
        links = {}
        for name in ("nc.mdf", "nc.map", "nc.mpc"):
            links[name] = self.path(name + ".svg")
            os.symlink(self.path(name), links[name])
        for name in ("nc.mdf", "nc.map"):
            r = run("render", self.mdf, "-o", links[name])
            self.assertEqual(r.returncode, 1, r.stderr)
            self.assertIn("refusing", r.stderr)
        with open(self.mdf, "rb") as f:
            self.assertEqual(f.read(), before)
        # Once compiled, the data file loads the compiled map; its map file is still its own.
        self.assertEqual(run("compile", self.map).returncode, 0)
        for name in ("nc.map", "nc.mpc"):
            r = run("render", self.mdf, "-o", links[name])
            self.assertEqual(r.returncode, 1, r.stderr)
            self.assertIn("refusing", r.stderr)
        self.assertEqual([n for n in os.listdir(self.dir) if ".tmp" in n], [])


def png_size(path):
    """The width and height in a PNG's header."""
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", head[:8]
    return struct.unpack(">II", head[16:24])


def read_ppm(data):
    """A binary PPM as (width, height, pixel rows of '#rrggbb')."""
    fields = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    width, height = int(fields.group(1)), int(fields.group(2))
    body = data[fields.end():]
    rows = [["#%02x%02x%02x" % tuple(body[3 * (y * width + x):3 * (y * width + x) + 3])
             for x in range(width)] for y in range(height)]
    return width, height, rows


def map_transform(root):
    """The map group's placement: page x, y of a drawing point (the paths keep y negated)."""
    t = root.find(f".//{SVG}g[@class='map']").get("transform")
    tx, ty, scale, dx, dy = map(float, re.match(
        r"translate\((\S+) (\S+)\) scale\((\S+)\) translate\((\S+) (\S+)\)", t).groups())
    return lambda x, y: (tx + (x + dx) * scale, ty + (-y + dy) * scale), scale


def edge_distance(ring, px, py):
    best = float("inf")
    for (x1, y1), (x2, y2) in zip(ring, ring[1:] + ring[:1]):
        dx, dy = x2 - x1, y2 - y1
        t = 0 if dx == dy == 0 else max(0, min(1, ((px - x1) * dx + (py - y1) * dy) /
                                                (dx * dx + dy * dy)))
        best = min(best, ((px - x1 - t * dx) ** 2 + (py - y1 - t * dy) ** 2) ** 0.5)
    return best


def county_points(root, margin):
    """For each county, a page point inside it at least `margin` pixels from its outline, and
    the county's fill in the SVG."""
    to_page, _ = map_transform(root)
    points = []
    for p in root.findall(f".//{SVG}path[@class='area']"):
        ring = [to_page(x, y) for x, y in max(parse_path(p.get("d")), key=len)]
        xs = [x for x, _ in ring]
        ys = [y for _, y in ring]
        for fx in range(1, 10):
            x = int(min(xs) + fx / 10 * (max(xs) - min(xs))) + 0.5
            hits = [int(min(ys) + fy / 10 * (max(ys) - min(ys))) + 0.5 for fy in range(1, 10)]
            found = [y for y in hits if inside(ring, x, y) and edge_distance(ring, x, y) >= margin]
            if found:
                points.append((x, found[0], p.get("fill")))
                break
    return points


class PictureTest(Workspace):
    THEME = ("--var", "BIR74", "--palette", "YlOrRd", "--intervals", "5", "--width", "800")

    def render(self, name, *options):
        out = self.path(name)
        r = run("render", self.mdf, "-o", out, *options)
        self.assertEqual(r.returncode, 0, r.stderr)
        return out

    @needs("render")
    def test_png_pdf_and_svg_share_the_page_and_the_colours(self):
        root = ET.parse(self.render("m.svg", *self.THEME)).getroot()
        width, height = float(root.get("width")), float(root.get("height"))
        self.assertEqual(width, 800)
        self.assertEqual(png_size(self.render("m.png", *self.THEME)), (800, height))
        self.assertEqual(png_size(self.render("m2.png", *self.THEME, "--dpi", "192")),
                         (1600, 2 * height))

        pdf = self.render("m.pdf", *self.THEME)
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
        self.assertRegex(info, r"Pages:\s+1\n")
        size = re.search(r"Page size:\s+([\d.]+) x ([\d.]+) pts", info)
        self.assertEqual((float(size.group(1)), float(size.group(2))),
                         (width * 0.75, height * 0.75))

        # The PDF drawn at 96 pixels to the inch has, inside each county, the SVG's fill.
        ppm = subprocess.run(["pdftoppm", "-r", "96", pdf], capture_output=True,
                             check=True).stdout
        w, h, pixels = read_ppm(ppm)
        self.assertEqual((w, h), (800, height))
        legend = {r["color"] for r in legend_rows(run("legend", self.mdf, *self.THEME[:6]).stdout)}
        self.assertEqual(legend, {"#ffffb2", "#fecc5c", "#fd8d3c", "#f03b20", "#bd0026"})
        points = county_points(root, 4)
        self.assertGreater(len(points), 60)
        for x, y, fill in points:
            self.assertIn(fill, legend)
            self.assertEqual(pixels[int(y)][int(x)], fill, (x, y))

    @needs("render")
    def test_texts_outline_and_colours_of_the_style_options(self):
        root = ET.parse(self.render(
            "s.svg", "--var", "BIR74", "--title", "Births, 1974-78", "--subtitle", "By county",
            "--source", "Source: sf", "--legend-title", "Live births", "--outline", "#ff00ff",
            "--outline-width", "2", "--background", "#fafaf0")).getroot()
        texts = {t.get("class"): t.text for t in root.iter(f"{SVG}text") if t.get("class")}
        self.assertEqual(texts, {"title": "Births, 1974-78", "subtitle": "By county",
                                 "source": "Source: sf", "heading": "Live births"})
        self.assertEqual(root.find(f"{SVG}title").text, "Births, 1974-78")
        group = root.find(f".//{SVG}g[@class='map']")
        self.assertEqual(group.get("stroke"), "#ff00ff")
        _, scale = map_transform(root)
        self.assertAlmostEqual(float(group.get("stroke-width")) * scale, 2)
        self.assertEqual(root.find(f"{SVG}rect").get("fill"), "#fafaf0")
        # The texts sit on the page, the subtitle under the title, the source at the bottom.
        y = {t.get("class"): float(t.get("y")) for t in root.iter(f"{SVG}text") if t.get("class")}
        self.assertLess(y["title"], y["subtitle"])
        self.assertGreater(y["source"], y["heading"])
        self.assertLess(y["source"], float(root.get("height")))

    @needs("render")
    def test_a_title_that_is_not_utf8_still_gives_well_formed_pictures(self):
        title = os.fsdecode(b"Births \xff\xfe <1974>")
        root = ET.parse(self.render("t.svg", "--title", title)).getroot()
        self.assertEqual(root.find(f"{SVG}title").text, "Births \ufffd\ufffd <1974>")
        for name in ("t.png", "t.pdf"):
            r = run("render", self.mdf, "-o", self.path(name), "--title", title, "--quiet")
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertEqual(r.stderr, "")

    @needs("render")
    def test_a_diverging_palette_centred_on_zero(self):
        options = ("--var", "SID79", "--var2", "SID74", "--calc", "difference", "--palette",
                   "RdBu", "--center", "0", "--intervals", "4", "--method", "widths")
        rows = legend_rows(run("legend", self.mdf, *options).stdout)
        self.assertEqual([r["color"] for r in rows], ["#ca0020", "#f4a582", "#92c5de", "#0571b0"])
        # Each side in two equal widths: -11 to 0 and 0 to 19.
        self.assertEqual([r["low"] for r in rows], [-11, -5.5, 0, 9.5])
        # Births grew in every county: the classes below zero hold nothing and are not shown,
        # but the colours above keep their places in the palette.
        births = legend_rows(run("legend", self.mdf, "--var", "BIR79", "--var2", "BIR74",
                                 *options[4:]).stdout)
        self.assertEqual([r["color"] for r in births], ["#92c5de", "#0571b0"])
        self.assertEqual(births[0]["low"], 0)
        with_reverse = legend_rows(run("legend", self.mdf, *options, "--reverse").stdout)
        self.assertEqual([r["color"] for r in with_reverse],
                         ["#0571b0", "#92c5de", "#f4a582", "#ca0020"])
        self.render("d.png", *options)

    def test_the_methods_listed_are_the_ones_help_and_method_take(self):
        r = run("methods")
        self.assertEqual(r.returncode, 0, r.stderr)
        lines = r.stdout.strip().split("\n")
        self.assertEqual(lines[0], "name\taliases\tclasses\tparameters\tdescription")
        rows = [line.split("\t") for line in lines[1:]]
        help_text = " ".join(run("render", "--help").stdout.split())
        for name, aliases, *_ in rows:
            for word in [name] + [a for a in aliases.split(",") if a]:
                with self.subTest(method=word):
                    self.assertIn(word, help_text)
                    r = run("legend", self.mdf, "--method", word, "--intervals", "3")
                    if name == "bounds":
                        self.assertIn("--bounds", r.stderr)
                    else:
                        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(run("legend", self.mdf, "--method", "equal").stdout,
                         run("legend", self.mdf, "--method", "widths").stdout)
        r = run("legend", self.mdf, "--method", "kmeans")
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("--method wants counts, widths", r.stderr)

    def test_a_table_method_hands_its_breaks_to_the_legend(self):
        # R: classIntervals(BIR74, 5, "quantile")$brks; the shown upper bounds are one below.
        r = run("legend", self.mdf, "--var", "BIR74", "--method", "quantile")
        self.assertEqual(r.returncode, 0, r.stderr)
        rows = legend_rows(r.stdout)
        self.assertEqual([round(row["low"], 6) for row in rows], [248, 855.4, 1553.2, 2717.6, 4450.4])
        self.assertEqual([row["count"] for row in rows], [20] * 5)
        self.assertEqual(rows[0]["high"], 854.4)
        # Two of five standard deviation classes lie below the smallest value.
        r = run("legend", self.mdf, "--var", "BIR74", "--method", "stddev")
        self.assertEqual(len(legend_rows(r.stdout)), 3)
        self.assertIn("stddev makes 3 intervals of these values, not the 5 asked for", r.stderr)
        r = run("legend", self.mdf, "--var", "SID74", "--method", "pretty", "--intervals", "7")
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("pretty makes 9 classes of these values, more than the 7 a legend holds; "
                      "6 intervals asked for make 5", r.stderr)
        r = run("legend", self.mdf, "--var", "SID74", "--method", "log")
        self.assertIn("log needs values above 0, and the smallest is 0", r.stderr)
        r = run("legend", self.mdf, "--method", "counts", "--sd-step", "2")
        self.assertIn("--sd-step needs --method stddev", r.stderr)

    @needs("render")
    def test_the_palettes_listed_and_drawn(self):
        r = run("palettes")
        self.assertEqual(r.returncode, 0, r.stderr)
        lines = r.stdout.strip().split("\n")
        self.assertEqual(lines[0], "name\tkind\tfamily\tcolors (5 classes)")
        self.assertEqual(len(lines), 41)
        self.assertIn("YlOrRd\tsequential\tColorBrewer\t#ffffb2,#fecc5c,#fd8d3c,#f03b20,#bd0026",
                      lines)
        self.assertIn("viridis\tsequential\tmatplotlib\t#440154,#21918c,#fde725",
                      run("palettes", "--intervals", "3").stdout.split("\n"))
        for name in ("sheet.svg", "sheet.png", "sheet.pdf"):
            out = self.path(name)
            r = run("palettes", "-o", out, "--intervals", "7")
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertGreater(os.path.getsize(out), 1000)
        entries = ET.parse(self.path("sheet.svg")).getroot().findall(f".//{SVG}g[@class='entry']")
        self.assertEqual(len(entries), 40)
        self.assertEqual([len(e.findall(f"{SVG}rect")) for e in entries], [7] * 40)


    @needs("render")
    def test_the_scale_bar_is_drawn_alike_in_svg_and_pdf(self):
        root = ET.parse(self.render("b.svg", *self.THEME, "--scale-bar", "mi")).getroot()
        ns = {"s": "http://www.w3.org/2000/svg"}
        group = root.find(".//s:g[@class='scale-bar']", ns)
        self.assertIsNotNone(group)
        self.assertRegex(group.find("s:text", ns).text, r"^\d+ mi$")
        backing, bar = group.findall("s:rect", ns)
        self.assertEqual(backing.get("fill"), "#ffffff")
        x = float(bar.get("x")) + float(bar.get("width")) / 2
        y = float(bar.get("y")) + float(bar.get("height")) / 2
        # The PNG's pixels are looked at by the back end's own test.
        pdf = self.render("b.pdf", *self.THEME, "--scale-bar", "mi")
        pixels = read_ppm(subprocess.run(["pdftoppm", "-r", "96", pdf], capture_output=True,
                                         check=True).stdout)[2]
        self.assertEqual(pixels[int(y)][int(x)], bar.get("fill"))
        # Beside the bar, on its backing, white.
        self.assertEqual(pixels[int(y)][int(float(backing.get("x"))) + 2], "#ffffff")


class UsageTest(Workspace):
    def test_usage_errors_exit_2_with_one_line(self):
        cases = [
            (),
            ("frobnicate",),
            ("render", self.mdf),
            ("render", self.mdf, "-o", "x.svg", "--intervals", "9"),
            ("render", self.mdf, "-o", "x.svg", "--calc", "ratio"),
            ("render", self.mdf, "-o", "x.svg", "--var2", "BIR74"),
            ("render", self.mdf, "-o", "x.svg", "--colors", "red"),
            ("render", self.mdf, "-o", "x.svg", "--method", "bounds"),
            ("render", self.mdf, "-o", "x.svg", "--bounds", "1,2", "--method", "bounds",
             "--intervals", "4"),
            ("render", self.mdf, "-o", "x.svg", "--method", "bounds", "--bounds", "5000,1000"),
            ("render", self.mdf, "-o", "x.svg", "--method", "bounds", "--bounds", "1,1"),
            ("render", self.mdf, "-o", "x.svg", "--method", "bounds", "--bounds", "1,inf"),
            ("render", self.mdf, "-o", "x.svg", "--method", "bounds", "--bounds", "1,2,3,4,5,6,7"),
            ("render", self.map, "-o", "x.svg", "--var", "BIR74"),
            ("render", self.map, "-o", "x.svg", "--intervals", "3"),
            ("render", self.map, "-o", "x.svg", "--reverse"),
            ("render", self.mdf, "-o", "x.svg", "--frob"),
            ("render", self.mdf, "-o", "x.svg", "--var", "NOSUCH"),
            ("legend",),
            ("hit", self.map, "1"),
            ("hit", self.map, "a", "b"),
            ("tree", self.map, "-o", "t.txt"),
            ("render", self.mdf, "-o", "x.jpg"),
            ("render", self.mdf, "-o", "x.png", "--palette", "jet"),
            ("render", self.mdf, "-o", "x.png", "--center", "0"),
            ("render", self.mdf, "-o", "x.png", "--palette", "Blues", "--center", "0"),
            ("render", self.mdf, "-o", "x.png", "--palette", "RdBu", "--center", "0",
             "--method", "bounds", "--bounds", "0,1,2,3,4"),
            ("render", self.mdf, "-o", "x.png", "--palette", "Blues", "--colors",
             "#ffffff,#000000", "--intervals", "2"),
            ("render", self.mdf, "-o", "x.png", "--palette", "Blues", "--scheme", "2"),
            ("render", self.mdf, "-o", "x.png", "--outline-width", "-1"),
            ("render", self.mdf, "-o", "x.png", "--outline", "yellow"),
            ("render", self.mdf, "-o", "x.png", "--dpi", "0"),
            ("render", self.mdf, "-o", "x.png", "--width", "50"),
            ("render", self.mdf, "-o", self.path("x.png"), "--height", "100"),
            ("render", self.mdf, "-o", self.path("x.png"), "--width", "20000", "--dpi", "600"),
            ("palettes", "extra"),
            ("palettes", "-o", "sheet.gif"),
            ("html", self.mdf, "-o", self.path("page.svg")),
        ]
        for args in cases:
            with self.subTest(args=args):
                skip_unless_runs(self, args)
                r = run(*args)
                self.assertEqual(r.returncode, 2, r.stderr)
                if args:
                    # Messages of a load may come first; the reason is the last line.
                    self.assertRegex(r.stderr.strip().split("\n")[-1],
                                     r"^vumamap( \w+)?: .+ \(see 'vumamap ([a-z]+ )?--help'\)$")

    @needs("render")
    def test_the_reason_names_what_is_wrong(self):
        cases = [
            (("--method", "bounds", "--bounds", "5000,1000"),
             "--bounds: breaks must increase, but 1000 follows 5000"),
            (("--method", "bounds", "--bounds", "1,2", "--intervals", "4"),
             "--bounds: 4 intervals need 3 breaks between them, not 2"),
            (("--palette", "RdBu", "--center", "inf"),
             "--center wants a finite number no larger than 1e300, not 'inf'"),
            (("--palette", "RdBu", "--center", "1e308"),
             "--center wants a finite number no larger than 1e300, not '1e308'"),
        ]
        for options, reason in cases:
            with self.subTest(options=options):
                r = run("legend", self.mdf, *options)
                self.assertEqual(r.returncode, 2)
                self.assertIn(reason, r.stderr)
        r = run("render", self.map, "-o", self.path("x.svg"), "--var", "BIR74")
        self.assertIn("--var needs a map data file", r.stderr)
        self.assertFalse(os.path.exists(self.path("x.svg")))
        help_text = run("render", "--help").stdout
        self.assertIn("n-1", help_text)

    def test_a_command_of_a_component_left_out_says_what_to_install(self):
        render = "libcairo2-dev libpango1.0-dev libgeos-dev"
        web = "libcpp-httplib-dev nlohmann-json3-dev"
        if not built("render"):
            web = render + " " + web
        cases = [
            ("render", ("render", self.mdf, "-o", self.path("x.svg")), "render", render),
            ("palettes -o", ("palettes", "-o", self.path("sheet.png")), "render", render),
            ("hit --svg", ("hit", self.mdf, "500", "400", "--svg"), "render", render),
            ("html", ("html", self.mdf, "-o", self.path("x.html")), "web", web),
            ("serve", ("serve", self.mdf, "--port", "0"), "web", web),
            ("import", ("import", self.path("x.geojson"), "-o", self.path("x.map")), "import",
             "libgdal-dev libgeos-dev"),
            ("join", ("join", self.map, self.path("x.csv"), "-o", self.path("x.mdf"), "--key",
                      "FIPS"), "import", "libgdal-dev libgeos-dev"),
        ]
        for what, args, component, packages in cases:
            with self.subTest(what):
                if built(component):
                    self.skipTest(f"built with the {component} component")
                r = run(*args, stdin=subprocess.DEVNULL)
                self.assertEqual(r.returncode, 1)
                self.assertEqual(r.stderr, f"vumamap: {what} needs the {component} component, "
                                 "which this build of vumamap left out: install the Debian "
                                 f"packages {packages} and build it again\n")
                self.assertEqual(sorted(os.listdir(self.dir)), ["nc.map", "nc.mdf"])

    def test_help_and_version(self):
        for cmd in ("render", "legend", "info", "compile", "tree", "hit", "palettes"):
            with self.subTest(cmd=cmd):
                r = run(cmd, "--help")
                self.assertEqual(r.returncode, 0)
                self.assertTrue(r.stdout.startswith("usage: vumamap " + cmd))
        r = run("--version")
        self.assertEqual(r.returncode, 0)
        self.assertRegex(r.stdout, r"^vumamap \d+\.\d+\.\d+\n$")

    @needs("render")
    def test_a_missing_data_file_exits_1_with_the_reason(self):
        r = run("render", self.path("missing.mdf"), "-o", self.path("x.svg"))
        self.assertEqual(r.returncode, 1)
        self.assertIn("missing.mdf", r.stderr)
        self.assertFalse(os.path.exists(self.path("x.svg")))

    @needs("render")
    def test_a_damaged_compiled_map_exits_1_and_says_which(self):
        mpc = self.path("nc.mpc")
        self.assertEqual(run("compile", self.map).returncode, 0)
        with open(mpc, "rb") as f:
            data = f.read()
        with open(mpc, "wb") as f:
            f.write(data[: len(data) // 2])
        later = time.time() + 60
        os.utime(mpc, (later, later))
        r = run("info", mpc)
        self.assertEqual(r.returncode, 1)
        self.assertIn("damaged or short compiled map file", r.stderr)
        r = run("render", self.mdf, "-o", self.path("x.svg"), "--quiet")
        self.assertEqual(r.returncode, 1)
        self.assertIn("the compiled map file it names is damaged", r.stderr)

    @needs("render")
    def test_a_data_file_whose_map_is_missing_exits_1(self):
        os.remove(self.map)
        r = run("render", self.mdf, "-o", self.path("x.svg"))
        self.assertEqual(r.returncode, 1)
        self.assertIn("Can't find Tamlo Map File:  nc", r.stderr)
        r = run("render", self.mdf, "-o", self.path("x.svg"), "--quiet")
        self.assertEqual(r.returncode, 1)
        self.assertEqual(len(r.stderr.strip().split("\n")), 1, r.stderr)
        base = os.path.join(self.dir, "nc")
        self.assertIn(f"(looked for {base}.mpc and {base}.map)", r.stderr)

    def write_mdf(self, text):
        with open(self.mdf, "w", encoding="utf-8") as f:
            f.write(text)

    def test_every_failure_says_why_also_when_quiet(self):
        with open(self.mdf, encoding="utf-8") as f:
            sample = f.read()
        header = sample[: sample.index("[Data]\n") + len("[Data]\n")]
        os.mkdir(self.path("folder.map"))
        cases = [
            ("a MapFile that names a folder", sample.replace("MapFile=nc", "MapFile=folder"),
             "folder.map could not be loaded: it is a folder"),
            ("no column header line", header,
             "No column header line after the [Data] heading at line 11"),
            ("a column header line of tabs only", header + "\t\t\t\t\n",
             "No column header line after the [Data] heading at line 11"),
        ]
        for name, text, reason in cases:
            with self.subTest(name):
                self.write_mdf(text)
                for quiet in ((), ("--quiet",)):
                    r = run("legend", self.mdf, *quiet, stdin=subprocess.DEVNULL)
                    self.assertEqual(r.returncode, 1)
                    last = r.stderr.strip().split("\n")[-1]
                    self.assertIn(reason, last)
                    if quiet:
                        self.assertEqual(r.stderr.count("\n"), 1, r.stderr)
        # A map whose reader says why only in its messages.
        with open(self.path("broken.map"), "w") as f:
            f.write("MapName=no heading\n")
        self.write_mdf(sample.replace("MapFile=nc", "MapFile=broken"))
        for args in (("legend", self.mdf), ("render", self.path("broken.map"), "-o",
                                             self.path("x.svg"))):
            with self.subTest(args=args):
                skip_unless_runs(self, args)
                r = run(*args, "--quiet")
                self.assertEqual(r.returncode, 1)
                self.assertEqual(r.stderr.count("\n"), 1, r.stderr)
                self.assertIn("Didn't find [MAP] section heading", r.stderr)

    def test_many_messages_of_one_kind_are_counted(self):
        with open(self.mdf, "a", encoding="utf-8") as f:
            for i in range(100000):
                f.write(f"99\t{i}\tNowhere\t1\t1\t1\t1\t1\t1\n")
        r = run("legend", self.mdf, stdin=subprocess.DEVNULL)
        self.assertEqual(r.returncode, 0, r.stderr[-500:])
        self.assertEqual(r.stderr.count("Area in .MDF not found in map file:"), 6)
        self.assertIn('vumamap: ... and 99,995 more like "Area in .MDF not found in map file:"\n',
                      r.stderr)
        self.assertLess(len(r.stderr.split("\n")), 40)

    def test_a_full_disk_gives_the_systems_reason(self):
        def small_files():
            import resource
            resource.setrlimit(resource.RLIMIT_FSIZE, (1024, 1024))
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)

        cases = [("compile", self.map, "-o", self.path("out.mpc")),
                 ("tree", self.map, "-o", self.path("out.txt"), "--base-url", "x")]
        for args in cases:
            with self.subTest(args[0]):
                r = subprocess.run([VUMAMAP, *args, "--quiet"], capture_output=True, text=True,
                                   preexec_fn=small_files, timeout=60)
                self.assertEqual(r.returncode, 1)
                self.assertEqual(r.stderr, f"vumamap: cannot write {args[3]}: File too large\n")
                self.assertFalse(os.path.exists(args[3]))
                self.assertEqual([n for n in os.listdir(self.dir) if ".tmp" in n], [])


class QuestionTest(Workspace):
    def edit_mdf(self, old, new):
        with open(self.mdf, encoding="utf-8") as f:
            text = f.read()
        self.assertIn(old, text)
        with open(self.mdf, "w", encoding="utf-8") as f:
            f.write(text.replace(old, new))

    @needs("render")
    def test_questions_are_answered_yes_without_a_terminal(self):
        self.edit_mdf("Version=Tamlo 7.0", "Version=Lumaro 9")
        self.edit_mdf("37\t1\tAlamance", "37\t999\tNowhere")
        r = run("render", self.mdf, "-o", self.path("x.svg"), stdin=subprocess.DEVNULL)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("Spec file version is not Tamlo 7.0 or QORB 4.1; try to load it anyway?",
                      r.stderr)
        self.assertIn("(answered yes)", r.stderr)
        self.assertIn("Area in .MDF not found in map file:", r.stderr)
        self.assertIn("Name  =  Nowhere", r.stderr)
        self.assertIn("(answered OK)", r.stderr)

    def run_on_terminal(self, *args, answer=b"", prompt=b"[y/n] "):
        """Runs the host with a terminal for its input and output, answering every `prompt`
        with `answer`; returns the exit status and everything it wrote."""
        answered = [0]

        def react(seen, pid, fd):
            if seen.count(prompt) > answered[0]:
                os.write(fd, answer)
                answered[0] += 1
        return on_terminal(args, react)

    @needs("render")
    def test_a_question_is_asked_on_a_terminal(self):
        self.edit_mdf("Version=Tamlo 7.0", "Version=Lumaro 9")
        render = ("render", self.mdf, "-o", self.path("x.svg"))
        code, out = self.run_on_terminal(*render, answer=b"n\n")
        self.assertIn("try to load it anyway?", out)
        self.assertEqual(code, 1, out)
        self.assertFalse(os.path.exists(self.path("x.svg")))
        code, out = self.run_on_terminal(*render, answer=b"y\n")
        self.assertEqual(code, 0, out)
        self.assertTrue(os.path.exists(self.path("x.svg")))

    def test_cancel_at_an_area_not_found_names_it(self):
        self.edit_mdf("37\t1\tAlamance", "37\t999\tNowhere")
        code, out = self.run_on_terminal("legend", self.mdf, answer=b"c\n",
                                         prompt=b"[o]k/[c]ancel ")
        self.assertEqual(code, 1, out)
        last = out.strip().split("\n")[-1].strip()
        self.assertTrue(last.endswith("nc.mdf not loaded: Area in .MDF not found in map file: "
                                      "Name  =  Nowhere; AreaCodes  =  37 / 999"), out)

    @needs("render")
    def test_a_map_load_shows_progress_on_a_terminal(self):
        code, out = self.run_on_terminal("render", self.map, "-o", self.path("x.svg"))
        self.assertEqual(code, 0, out)
        self.assertIn("Loading map file ... please wait [", out)
        self.assertIn("100%", out)
        # Without a terminal there is no bar.
        r = run("render", self.map, "-o", self.path("y.svg"))
        self.assertNotIn("please wait", r.stderr)


class SignalTest(Workspace):
    """Ctrl-C, SIGTERM, SIGHUP and kill -9 in the middle of a load or a save."""

    @classmethod
    def setUpClass(cls):
        cls.shared = tempfile.mkdtemp(prefix="vumamap-cli-big-")
        cls.big_map = os.path.join(cls.shared, "big.map")
        write_big_map(cls.big_map)
        cls.big_mpc = os.path.join(cls.shared, "big.mpc")
        r = run("compile", cls.big_map, "-o", cls.big_mpc)
        assert r.returncode == 0, r.stderr

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.shared)

    def signal_during_save(self, sig):
        """Compiles the big map over an earlier out.mpc and sends `sig` while the new file
        is being written; returns the exit status."""
        out = self.path("out.mpc")
        for _ in range(5):
            with open(out, "w") as f:
                f.write("earlier")
            p = subprocess.Popen([VUMAMAP, "compile", self.big_mpc, "-o", out],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            # Looked at every millisecond, leaving the cores to the writer: from the moment
            # the file exists, the writer's signal handler knows it.
            while p.poll() is None and not temporary_files(self.dir):
                time.sleep(0.001)
            if p.poll() is None:
                # Stopped, and the new file still there: the save is in progress, and the
                # signal is taken before it goes on.
                p.send_signal(signal.SIGSTOP)
                if temporary_files(self.dir):
                    p.send_signal(sig)
                    p.send_signal(signal.SIGCONT)
                    p.communicate(timeout=60)
                    return p.returncode
                p.send_signal(signal.SIGCONT)
            p.communicate()  # the save was over before its file was seen: once more
        self.fail("the save never was in progress when looked at")

    def test_a_signal_during_a_save_removes_its_temporary_file(self):
        for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            with self.subTest(sig=sig):
                self.assertEqual(self.signal_during_save(sig), -sig)
                self.assertEqual(temporary_files(self.dir), [])
                with open(self.path("out.mpc")) as f:
                    self.assertEqual(f.read(), "earlier")

    @needs("import")
    def test_a_signal_while_a_join_writes_leaves_no_scratch_folder(self):
        table = self.path("t.csv")
        with open(table, "w") as f:
            f.write("K,V\n" + "".join(f"{u + 1},{u}\n" for u in range(400)))
        out = self.path("joined")
        os.mkdir(out)

        def scratch():
            return [n for n in os.listdir(out) if n.startswith(".vumamap-")]

        for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            with self.subTest(sig=sig):
                code = None
                for _ in range(5):
                    p = subprocess.Popen([VUMAMAP, "join", self.big_map, table, "-o",
                                          os.path.join(out, "j.mdf"), "--key", "K"],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                    while p.poll() is None and not scratch():
                        time.sleep(0.001)
                    if p.poll() is None:
                        p.send_signal(signal.SIGSTOP)
                        if scratch():
                            p.send_signal(sig)
                            p.send_signal(signal.SIGCONT)
                            if sig == signal.SIGINT:  # a second Ctrl-C ends the run
                                time.sleep(0.05)
                                if p.poll() is None:
                                    p.send_signal(sig)
                            p.communicate(timeout=60)
                            code = p.returncode
                            break
                        p.send_signal(signal.SIGCONT)
                    p.communicate()
                self.assertIsNotNone(code, "the write never was in progress when looked at")
                if sig != signal.SIGINT:
                    self.assertEqual(code, -sig)
                self.assertEqual(scratch(), [])
                self.assertEqual(temporary_files(out), [])

    def test_a_later_save_removes_what_kill_9_left(self):
        self.assertEqual(self.signal_during_save(signal.SIGKILL), -signal.SIGKILL)
        self.assertEqual(len(temporary_files(self.dir)), 1)
        r = run("compile", self.map, "-o", self.path("out.mpc"))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(temporary_files(self.dir), [])

    @needs("render")
    def test_ctrl_c_during_a_load_cancels_it(self):
        # On a terminal, so that the progress bar shows how far the load is. The host is
        # stopped at its first bar; unless everything it wrote by then says 100%, the load is
        # still running, and the Ctrl-C sent then arrives during it.
        for _ in range(5):
            looked = []
            sent = []

            def interrupt(seen, pid, fd):
                if looked or b"please wait [" not in seen:
                    return b""
                looked.append(pid)
                os.kill(pid, signal.SIGSTOP)
                more = b""
                while select.select([fd], [], [], 0.2)[0]:
                    more += os.read(fd, 4096)
                percents = re.findall(rb"(\d+)%", seen + more)
                if percents and int(percents[-1]) < 100:
                    os.kill(pid, signal.SIGINT)
                    sent.append(pid)
                os.kill(pid, signal.SIGCONT)
                return more
            code, out = on_terminal(("render", self.big_map, "-o", self.path("x.svg")), interrupt)
            if sent:
                break
        self.assertTrue(sent, "the load never was in progress when looked at")
        self.assertEqual(code, 1, out)
        self.assertIn("Map file not loaded.", out)
        self.assertIn("loading interrupted", out)
        self.assertFalse(os.path.exists(self.path("x.svg")))


class HostileInputTest(Workspace):
    def test_what_is_not_a_regular_file_is_refused_at_once(self):
        for name in ("pipe.map", "pipe.mpc", "pipe.mdf"):
            os.mkfifo(self.path(name))
        os.symlink("/dev/zero", self.path("zero.map"))
        with open(self.mdf, encoding="utf-8") as f:
            text = f.read()
        with open(self.path("piped.mdf"), "w", encoding="utf-8") as f:
            f.write(text.replace("MapFile=nc", "MapFile=pipe"))
        cases = [
            (("info", self.path("pipe.map")), "pipe.map is not a regular file"),
            (("info", self.path("pipe.mpc")), "pipe.mpc is not a regular file"),
            (("render", self.path("pipe.mdf"), "-o", self.path("x.svg")),
             "pipe.mdf is not a regular file"),
            (("info", self.path("zero.map")), "zero.map is not a regular file"),
            (("info", "/dev/urandom"), "/dev/urandom is not a regular file"),
            # The compiled map is refused, then the map file tried after it.
            (("render", self.path("piped.mdf"), "-o", self.path("x.svg"), "--quiet"),
             "its map " + self.path("pipe.map") + " could not be loaded: not a regular file"),
        ]
        for args, reason in cases:
            with self.subTest(args=args):
                skip_unless_runs(self, args)
                r = run(*args, timeout=30)
                self.assertEqual(r.returncode, 1, r.stderr)
                self.assertIn(reason, r.stderr.strip().split("\n")[-1])
        self.assertFalse(os.path.exists(self.path("x.svg")))

    def test_a_long_line_is_shown_cut_short(self):
        long_name = "m" * 1_000_000
        with open(self.mdf, encoding="utf-8") as f:
            text = f.read()
        with open(self.mdf, "w", encoding="utf-8") as f:
            f.write(text.replace("MapFile=nc", "MapFile=" + long_name))
        with open(self.map, encoding="utf-8") as f:
            text = f.read()
        with open(self.map, "w", encoding="utf-8") as f:
            f.write(text.replace("LongLat=Yes", "LongLat=Yes\n" + long_name + "=1"))
        for args in (("render", self.mdf, "-o", self.path("x.svg")),
                     ("render", self.mdf, "-o", self.path("x.svg"), "--quiet"),
                     ("info", self.map)):
            with self.subTest(args=args):
                skip_unless_runs(self, args)
                r = run(*args)
                self.assertLess(len(r.stderr), 4000, r.stderr[:4000])
                self.assertIn("mmm...mmm", r.stderr)
                if args[0] == "render":
                    # The middle goes; the reason at the end stays.
                    self.assertTrue(r.stderr.endswith(
                        "mmm (its path is longer than the system allows)\n"), r.stderr[-200:])

    def test_a_file_size_limit_fails_the_write_and_leaves_nothing(self):
        def limit():
            resource.setrlimit(resource.RLIMIT_FSIZE, (1024, 1024))
        cases = [
            (("compile", self.map, "-o", self.path("out.mpc")), "out.mpc"),
            (("render", self.mdf, "-o", self.path("out.svg")), "File too large"),
            (("tree", self.map, "-o", self.path("out.txt"), "--base-url", "x"), "out.txt"),
        ]
        for args, reason in cases:
            with self.subTest(args=args):
                skip_unless_runs(self, args)
                r = subprocess.run([VUMAMAP, *args], capture_output=True, text=True,
                                   preexec_fn=limit, timeout=60)
                self.assertEqual(r.returncode, 1, r.stderr)
                self.assertIn(reason, r.stderr)
                self.assertEqual(sorted(os.listdir(self.dir)), ["nc.map", "nc.mdf"])

    @needs("render")
    def test_a_write_protected_output_is_not_replaced(self):
        # As a user other than root, for whom write protection holds.
        as_user = {"user": 65534, "group": 65534, "extra_groups": []} if os.geteuid() == 0 else {}
        os.chmod(self.dir, 0o777)  # a folder that would let anyone replace the file
        out = self.path("out.svg")
        with open(out, "w") as f:
            f.write("protected")
        os.chmod(out, 0o444)
        r = subprocess.run([VUMAMAP, "render", self.mdf, "-o", out], capture_output=True,
                           text=True, timeout=60, **as_user)
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertIn("Permission denied", r.stderr)
        with open(out) as f:
            self.assertEqual(f.read(), "protected")
        self.assertEqual(temporary_files(self.dir), [])


class FileCommandsTest(Workspace):
    def info(self, path):
        r = run("info", path)
        self.assertEqual(r.returncode, 0, r.stderr)
        return dict(line.split("\t", 1) for line in r.stdout.strip().split("\n"))

    def test_info_of_a_map_and_its_compiled_form_agree(self):
        facts = self.info(self.map)
        self.assertEqual(facts["map"], "North Carolina SIDS")
        self.assertEqual(facts["level 1"], "State")
        self.assertEqual(facts["level 2"], "County")
        self.assertEqual(facts["areas at depth 1"], "1")
        self.assertEqual(facts["areas at depth 2"], "100")
        self.assertEqual(facts["polygons"], "108 (0 holes)")
        self.assertEqual(facts["points"], "2421")
        self.assertEqual(facts["longitude and latitude"], "yes")

        mpc = self.path("nc.mpc")
        r = run("compile", self.map)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout.strip(), mpc)
        compiled = self.info(mpc)
        for key in ("map", "level 2", "areas at depth 2", "polygons", "points",
                    "drawing bounds", "map bounds"):
            self.assertEqual(compiled[key], facts[key], key)

    def test_the_warning_about_areas_without_polygons_needs_verbose(self):
        r = run("legend", self.mdf)
        self.assertEqual(r.returncode, 0)
        self.assertEqual(r.stderr, "")
        r = run("legend", self.mdf, "--verbose")
        self.assertIn("WARNING:  .MAP file has GeoGroup(s) and/or GeoUnit(s) with no polygons",
                      r.stderr)
        self.assertEqual(self.info(self.map)["areas without polygons"], "1")
        self.assertEqual(run("info", self.map).stderr, "")

    def test_info_of_data(self):
        facts = self.info(self.mdf)
        self.assertEqual(facts["variables"], "6")
        self.assertEqual(facts["variable 1"], "BIR74\tdecimals 0\tmissing 0")
        self.assertEqual(facts["records"], "100")
        self.assertEqual(facts["records without an area"], "0")

    def test_tree_file(self):
        out = self.path("tree.txt")
        r = run("tree", self.map, "-o", out, "--base-url", "http://example.org/nc")
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(out, encoding="utf-8") as f:
            lines = f.read().split("\n")
        self.assertEqual(lines[0], "BaseURL=http://example.org/nc")
        self.assertEqual(lines[1], "N=North Carolina SIDS")
        self.assertEqual(lines.count("[L]"), 100)
        self.assertEqual(lines.count("[N]"), 1)
        self.assertIn("N=Alamance", lines)
        self.assertEqual(lines[-2:], ["[EOF]", ""])

    @needs("render")
    def test_hit_agrees_with_the_drawn_outlines(self):
        out = self.path("map.svg")
        self.assertEqual(run("render", self.map, "-o", out).returncode, 0)
        counties = {}
        for p in ET.parse(out).getroot().findall(f".//{SVG}path[@class='area']"):
            counties[p.find(f"{SVG}title").text.split(" (")[0]] = parse_path(p.get("d"))
        checked = 0
        for name in ("Wake", "Dare", "Cherokee", "Mecklenburg", "Ashe"):
            ring = max(counties[name], key=len)
            xs = [x for x, _ in ring]
            ys = [y for _, y in ring]
            # A few points across the county's box; each one that the outline holds must
            # be reported as that county.
            for fx in (0.3, 0.5, 0.7):
                for fy in (0.3, 0.5, 0.7):
                    x = int(min(xs) + fx * (max(xs) - min(xs)))
                    y = int(min(ys) + fy * (max(ys) - min(ys)))
                    r = run("hit", self.map, str(x), str(y))
                    self.assertEqual(r.returncode, 0, r.stderr)
                    if inside(ring, x, y):
                        self.assertIn("\t" + name, r.stdout)
                        checked += 1
        self.assertGreater(checked, 10)
        r = run("hit", self.map, "-100", "100")
        self.assertEqual(r.stdout.strip(), "no area at -100 100")


def write_counties(path, features=None):
    """A GeoJSON source of two states (text codes) and three counties: a hole, a
    multipolygon, and a county of two features."""
    def square(x, y, s):
        return [[x, y], [x, y + s], [x + s, y + s], [x + s, y], [x, y]]
    default = [
        ("B", "Bravo", 3, "Cedar", 300, {"type": "Polygon", "coordinates": [
            square(-80, 35, 1), square(-79.75, 35.25, 0.5)[::-1]]}),
        ("A", "Alfa", 7, "Birch", 200, {"type": "MultiPolygon", "coordinates": [
            [square(-78, 35, 1)], [square(-76.5, 35, 0.5)]]}),
        ("A", "Alfa", 3, "Aspen", 100, {"type": "Polygon", "coordinates": [
            square(-82, 35, 1)]}),
        ("A", "Alfa", 3, "Aspen", 100, {"type": "Polygon", "coordinates": [
            square(-82, 36.5, 0.5)]}),
    ]
    out = {"type": "FeatureCollection", "features": [
        {"type": "Feature", "geometry": g, "properties": {
            "STATE": s, "STATE_NAME": sn, "COUNTY": c, "NAME": n, "POP": p}}
        for s, sn, c, n, p, g in (features or default)]}
    with open(path, "w", encoding="utf-8") as f:
        json.dump(out, f)


class ImportTest(Workspace):
    def setUp(self):
        super().setUp()
        if not built("import"):
            self.skipTest("built without the import component")
        self.source = self.path("counties.geojson")
        write_counties(self.source)

    def test_import_then_render_and_info(self):
        r = run("import", self.source, "-o", self.path("c.map"), "--levels",
                "State=STATE:STATE_NAME,County=COUNTY", "--name", "NAME",
                "--data", self.path("c.mdf"), "--compile")
        self.assertEqual(r.returncode, 0, r.stderr)
        for line in ("features      4\n", "areas         State 2, County 3\n",
                     "polygons      6 (1 holes), 24 points\n",
                     "codes         State: the values of STATE numbered 1 to 2",
                     "(LongLat=Yes)\n", "variables     POP (0 decimals)\n"):
            self.assertIn(line, r.stdout)
        written = [self.path(n) for n in ("c.map", "c.mpc", "c.codes.tsv", "c.mdf")]
        self.assertEqual(r.stdout.strip().split("\n")[-4:], written)
        for path in written:
            self.assertTrue(os.path.exists(path), path)
        info = dict(line.split("\t", 1) for line in run("info", self.path("c.mdf"))
                    .stdout.strip().split("\n"))
        self.assertEqual(info["areas at depth 2"], "3")
        self.assertEqual(info["polygons"], "6 (1 holes)")
        self.assertEqual(info["variable 1"], "POP\tdecimals 0\tmissing 0")
        r = run("render", self.path("c.mdf"), "-o", self.path("c.svg"))
        self.assertEqual(r.returncode, 0, r.stderr)
        titles = [t.text for t in ET.parse(self.path("c.svg")).iter(f"{SVG}title")]
        for name in ("Aspen", "Birch", "Cedar"):
            self.assertTrue(any(t.startswith(name) for t in titles), titles)

    def test_a_write_protected_output_is_not_replaced_by_an_import(self):
        # As a user other than root, for whom write protection holds; the map may be
        # replaced, the protected data file may not, so nothing is written.
        as_user = {"user": 65534, "group": 65534, "extra_groups": []} if os.geteuid() == 0 else {}
        os.chmod(self.dir, 0o777)
        os.chmod(self.source, 0o644)
        for name, mode in (("c.map", 0o666), ("c.mdf", 0o444)):
            with open(self.path(name), "w") as f:
                f.write("earlier")
            os.chmod(self.path(name), mode)
        r = subprocess.run([VUMAMAP, "import", self.source, "-o", self.path("c.map"),
                            "--levels", "County=COUNTY", "--data", self.path("c.mdf")],
                           capture_output=True, text=True, timeout=60, **as_user)
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertIn("c.mdf", r.stderr)
        self.assertIn("Permission denied", r.stderr)
        for name in ("c.map", "c.mdf"):
            with open(self.path(name)) as f:
                self.assertEqual(f.read(), "earlier", name)
        self.assertEqual(sorted(os.listdir(self.dir)),
                         ["c.map", "c.mdf", "counties.geojson", "nc.map", "nc.mdf"])

    def test_a_truncated_shapefile_fails_or_keeps_going_over_the_features_it_cannot_read(self):
        # Cut inside feature 43: it and every feature after it lose their geometry.
        for ext in ("shp", "shx", "dbf", "prj", "cpg"):
            shutil.copy(os.path.join(SAMPLE, "nc-counties." + ext), self.dir)
        source = self.path("nc-counties.shp")
        os.truncate(source, 20000)
        before = sorted(os.listdir(self.dir))
        args = ("import", source, "-o", self.path("c.map"), "--code", "FIPS", "--name", "NAME",
                "--data", self.path("c.mdf"))
        r = run(*args)
        self.assertEqual(r.returncode, 1, r.stdout)
        self.assertIn("nc-counties.shp: cannot read feature 43: Error in fread()", r.stderr)
        self.assertEqual(sorted(os.listdir(self.dir)), before)
        r = run(*args, "--keep-going")
        self.assertEqual(r.returncode, 0, r.stderr)
        for line in ("features      100\n", "areas         FIPS 42\n",
                     "unreadable    58 (e.g. feature 43; feature 44; feature 45; ...), left out "
                     "(the reader: Error in fread() reading object of size 408 at offset 19776 "
                     "from .shp file)\n"):
            self.assertIn(line, r.stdout)
        written = [self.path(n) for n in ("c.map", "c.mpc", "c.mdf")]
        self.assertEqual(r.stdout.strip().split("\n")[-3:], written)
        info = dict(line.split("\t", 1) for line in run("info", self.path("c.mdf"))
                    .stdout.strip().split("\n"))
        self.assertEqual(info["areas at depth 1"], "42")

    def test_a_text_field_becomes_categories_named_in_the_legend_and_the_tooltips(self):
        r = run("import", self.source, "-o", self.path("c.map"), "--levels",
                "State=STATE,County=COUNTY", "--name", "NAME", "--categories", "STATE_NAME",
                "--data", self.path("c.mdf"))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn(self.path("c.categories.tsv"), r.stdout.split("\n"))
        with open(self.path("c.categories.tsv"), encoding="utf-8") as f:
            # Alfa holds two counties, Bravo one: the larger category is code 1.
            self.assertEqual(f.read(), "variable\tcode\tlabel\nSTATE_NAME\t1\tAlfa\n"
                             "STATE_NAME\t2\tBravo\n")
        r = run("legend", self.path("c.mdf"), "--var", "STATE_NAME", "--method", "categories")
        self.assertEqual(r.returncode, 0, r.stderr)
        rows = legend_rows(r.stdout)
        self.assertEqual([(row["range"], row["count"], row["color"]) for row in rows],
                         [("Alfa", 2, "#66c2a5"), ("Bravo", 1, "#fc8d62")])
        r = run("render", self.path("c.mdf"), "--var", "STATE_NAME", "--method", "categories",
                "--palette", "Dark2", "-o", self.path("c.svg"))
        self.assertEqual(r.returncode, 0, r.stderr)
        titles = [t.text for t in ET.parse(self.path("c.svg")).iter(f"{SVG}title")]
        self.assertIn("Cedar (B 3): Bravo", titles)
        self.assertIn("Birch (A 7): Alfa", titles)

    def test_join_makes_a_text_column_categories(self):
        r = run("import", self.source, "-o", self.path("c.map"), "--levels",
                "State=STATE,County=COUNTY", "--name", "NAME")
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(self.path("t.csv"), "w", encoding="utf-8") as f:
            f.write("STATE,COUNTY,RATE,PARTY\nA,3,1.5,Whig \nA,7,2,Tory\nB,3,3,Whig\n")
        r = run("join", self.path("c.map"), self.path("t.csv"), "-o", self.path("t.mdf"),
                "--key", "STATE,COUNTY", "--categories", "PARTY")
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(self.path("t.categories.tsv"), encoding="utf-8") as f:
            self.assertEqual(f.read(), "variable\tcode\tlabel\nPARTY\t1\tWhig\nPARTY\t2\tTory\n")
        r = run("legend", self.path("t.mdf"), "--var", "PARTY", "--method", "categories")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual([(row["range"], row["count"]) for row in legend_rows(r.stdout)],
                         [("Whig", 2), ("Tory", 1)])
        r = run("join", self.path("c.map"), self.path("t.csv"), "-o", self.path("u.mdf"),
                "--key", "STATE,COUNTY", "--categories", "STATE")
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("the column STATE is a key or a variable, not categories", r.stderr)

    def test_beyond_seven_categories_the_six_largest_and_other(self):
        def square(x):
            return {"type": "Polygon", "coordinates": [
                [[x, 35], [x, 36], [x + 1, 36], [x + 1, 35], [x, 35]]]}
        kinds = ["k9", "k9"] + [f"k{i}" for i in range(8, 0, -1)]  # k9 the largest
        write_counties(self.source, [("A", kind, i + 1, f"n{i}", i, square(-90 + i))
                                     for i, kind in enumerate(kinds)])
        r = run("import", self.source, "-o", self.path("k.map"), "--code", "COUNTY",
                "--name", "NAME", "--categories", "STATE_NAME", "--data", self.path("k.mdf"))
        self.assertEqual(r.returncode, 0, r.stderr)
        r = run("legend", self.path("k.mdf"), "--var", "STATE_NAME", "--method", "categories")
        self.assertEqual(r.returncode, 0, r.stderr)
        rows = legend_rows(r.stdout)
        self.assertEqual([(row["range"], row["count"]) for row in rows],
                         [("k9", 2), ("k1", 1), ("k2", 1), ("k3", 1), ("k4", 1), ("k5", 1),
                          ("Other", 3)])
        self.assertEqual(len({row["color"] for row in rows}), 7)

    def test_join_a_table_to_the_imported_map(self):
        r = run("import", self.source, "-o", self.path("c.map"), "--levels",
                "State=STATE,County=COUNTY", "--name", "NAME")
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(self.path("t.csv"), "w", encoding="utf-8") as f:
            f.write("\ufeffSTATE;COUNTY;RATE\nA;3;1,5\nA;7;n/a\nB;3;2,25\nC;1;9\n")
        r = run("join", self.path("c.map"), self.path("t.csv"), "-o", self.path("t.mdf"),
                "--key", "STATE,COUNTY")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("(semicolon delimiter, decimal comma), 4 rows", r.stdout)
        self.assertIn("matched       3 rows, by codes, level by level\n", r.stdout)
        self.assertIn("no area       1 (e.g. row 4: 'C / 1') rows, not joined", r.stdout)
        self.assertIn("not numbers   1 (e.g. row 2: 'n/a') in RATE, held missing", r.stdout)
        r = run("legend", self.path("t.mdf"), "--method", "bounds", "--bounds", "0,2")
        self.assertEqual(r.returncode, 0, r.stderr)
        rows = legend_rows(r.stdout)
        self.assertEqual([row["count"] for row in rows], [1, 1, 1])

    def test_foreign_files_say_how_to_import_them(self):
        r = run("render", self.source, "-o", self.path("x.svg"))
        self.assertEqual(r.returncode, 1)
        self.assertIn("is a GeoJSON source, not a map: import it first, e.g. vumamap import "
                      + self.source + " -o " + self.path("counties.map"), r.stderr)
        with open(self.path("t.csv"), "w", encoding="utf-8") as f:
            f.write("a,b\n1,2\n")
        r = run("info", self.path("t.csv"))
        self.assertEqual(r.returncode, 1)
        self.assertIn("is a table (", r.stderr)
        self.assertIn("join it to a map first, e.g. vumamap join MAP.map", r.stderr)

    def test_usage_errors(self):
        for args, reason in (
                (("import", self.source, "-o", self.path("x.svg")), "-o names the map file"),
                (("import", self.source, "-o", self.path("x.map"), "--levels", "A=,B"),
                 "levels are written LEVEL=FIELD"),
                (("import", self.mdf, "-o", self.path("x.map")), "one of vumamap's own files"),
                (("join", self.map, self.source, "-o", self.path("x.mdf")), "--key COLUMN"),
                (("join", self.map, self.source, "-o", self.path("x.mdf"), "--key", "a",
                  "--delimiter", ":"), "--delimiter wants")):
            r = run(*args)
            self.assertEqual(r.returncode, 2, args)
            self.assertIn(reason, r.stderr)
        r = run("import", self.source, "-o", self.path("x.map"), "--name", "NOPE")
        self.assertEqual(r.returncode, 1)
        self.assertIn("has no field 'NOPE'", r.stderr)
        self.assertFalse(os.path.exists(self.path("x.map")))

    def test_ctrl_c_during_an_import_writes_nothing(self):
        # A source large enough that the bar shows before the import ends; Ctrl-C once it
        # shows.
        big = self.path("big.geojson")
        with open(big, "w", encoding="utf-8") as f:
            f.write('{"type":"FeatureCollection","features":[')
            n = 150000
            for i in range(n):
                x, y = -100 + (i % 400) * 0.01, 30 + (i // 400) * 0.01
                ring = ",".join(f"[{x + 0.008 * k / 3:.4f},{y}]" for k in range(4))
                f.write('{"type":"Feature","properties":{"ID":%d},"geometry":{"type":"Polygon",'
                        '"coordinates":[[%s,[%.4f,%.4f],[%.4f,%.4f],[%.4f,%.4f]]]}}%s'
                        % (i + 1, ring, x + 0.008, y + 0.008, x, y + 0.008, x, y,
                           "," if i + 1 < n else ""))
            f.write("]}")
        interrupted = []

        def react(seen, pid, fd):
            if not interrupted and b"Importing" in seen:
                os.kill(pid, signal.SIGINT)
                interrupted.append(True)
        code, out = on_terminal(("import", big, "-o", self.path("big.map"), "--code", "ID",
                                 "--data", self.path("big.mdf")), react, timeout=120)
        self.assertTrue(interrupted, out)
        self.assertEqual(code, 1, out)
        self.assertIn("interrupted, nothing written", out)
        self.assertEqual(sorted(os.listdir(self.dir)),
                         ["big.geojson", "counties.geojson", "nc.map", "nc.mdf"])


def map_rings(path):
    """The outer rings of every area of a map file, by area name, in map coordinates."""
    rings, name, ring = {}, None, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("Name="):
                name = line[5:]
            elif line == "[Polygon]":
                ring = []
                rings.setdefault(name, []).append(ring)
            elif line.startswith("Hole="):
                rings[name].pop()
                ring = None
            elif line.startswith("["):
                ring = None
            elif ring is not None and line:
                x, y = line.split()[:2]
                ring.append((float(x), float(y)))
    return rings


def areas_of(root):
    """The drawing rings of every area path, by area name."""
    return {p.find(f"{SVG}title").text.split(" (")[0]: parse_path(p.get("d"))
            for p in root.findall(f".//{SVG}path[@class='area']")}


ISLANDS = """[Map]
MapName=Islands
LongLat=Yes

[AreaLevels]
Name=Group
Name=Island

[GeoGroup]
Name=Pair
AreaStructure=1

[GeoUnit]
Name=West
AreaStructure=1 1

[Polygon]
179.2 -16.8
179.8 -16.8
179.8 -16.2
179.2 -16.2

[GeoUnit]
Name=East
AreaStructure=1 2

[Polygon]
-179.8 -16.8
-179.2 -16.8
-179.2 -16.2
-179.8 -16.2

[EndGroup]
"""


class CartographyTest(Workspace):
    COUNTIES = ("Wake", "Dare", "Cherokee", "Mecklenburg", "Ashe")

    def test_hit_by_longitude_and_latitude_names_the_county(self):
        rings = map_rings(self.map)
        for name in self.COUNTIES:
            with self.subTest(name=name):
                ring = max(rings[name], key=len)
                lon = sum(x for x, _ in ring) / len(ring)
                lat = sum(y for _, y in ring) / len(ring)
                self.assertTrue(inside(ring, lon, lat))
                for args in ((self.map,), (self.mdf, "--zoom", "37"), (self.mdf, "--refit")):
                    r = run("hit", *args, "--lonlat", "%.5f" % lon, "%.5f" % lat, "-q")
                    self.assertEqual(r.returncode, 0, r.stderr)
                    self.assertEqual(r.stdout.split("\t")[1].strip(), name, args)
        r = run("hit", self.map, "--lonlat", "-70", "35", "-q")
        self.assertEqual(r.stdout.strip(), "no area at -70 35")

    @needs("render")
    def test_a_data_files_compiled_map_is_read_with_map_coordinates_when_needed(self):
        # A data file loads its compiled map without them once the compiled map is the newer;
        # a re-projection or a point by longitude and latitude reads them.
        self.assertEqual(run("compile", self.map).returncode, 0)
        r = run("render", self.mdf, "-o", self.path("x.svg"), "--zoom", "37 95", "--refit", "-q")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(list(areas_of(ET.parse(self.path("x.svg")).getroot())), ["Hyde"])
        r = run("hit", self.mdf, "--lonlat", "-78.6", "35.8", "-q")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("\tWake\t", r.stdout)

    def render(self, *options, source=None):
        out = self.path("out.svg")
        r = run("render", source or self.mdf, "-o", out, "-q", *options)
        self.assertEqual(r.returncode, 0, r.stderr)
        return ET.parse(out).getroot()

    @needs("render")
    def test_an_upper_level_is_drawn_by_its_outline_without_the_county_borders(self):
        counties = areas_of(self.render())
        owners = {}
        for name, rings in counties.items():
            for ring in rings:
                for a, b in zip(ring, ring[1:] + ring[:1]):
                    owners.setdefault(tuple(sorted((a, b))), set()).add(name)
        inner = [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
                 for (a, b), who in owners.items() if len(who) > 1]
        self.assertGreater(len(inner), 200)
        state = areas_of(self.render("--level", "1"))
        self.assertEqual(list(state), ["North Carolina"])
        rings = state["North Carolina"]
        self.assertEqual(len(rings), 6)  # the border and five islands
        for x, y in inner:
            self.assertGreater(min(edge_distance(ring, x, y) for ring in rings), 0.5, (x, y))

    @needs("render")
    def test_borders_draw_the_state_once_and_thicker_over_the_counties(self):
        root = self.render("--borders", "1")
        self.assertEqual(len(areas_of(root)), 100)
        group = root.find(f".//{SVG}g[@class='borders']")
        borders = group.findall(f"{SVG}path[@class='border']")
        self.assertEqual(len(borders), 1)
        self.assertEqual(len(parse_path(borders[0].get("d"))), 6)
        outline = float(root.find(f".//{SVG}g[@class='map']").get("stroke-width"))
        self.assertGreater(float(group.get("stroke-width")), 2 * outline)
        r = run("render", self.mdf, "-o", self.path("x.svg"), "--borders", "2", "-q")
        self.assertEqual(r.returncode, 2, r.stderr)
        self.assertIn("the level must be from 0 to 1", r.stderr)

    @needs("render")
    def test_a_zoom_fills_the_picture_with_its_area(self):
        width = 1000
        whole = self.render()
        page, _ = map_transform(whole)
        before = [page(x, y) for ring in areas_of(whole)["Hyde"] for x, y in ring]
        root = self.render("--zoom", "37 95", "--width", str(width))
        page, _ = map_transform(root)
        points = [page(x, y) for ring in areas_of(root)["Hyde"] for x, y in ring]
        xs = [x for x, _ in points]
        ys = [y for _, y in points]
        self.assertGreaterEqual(min(xs), 20 - 0.5)
        self.assertLessEqual(max(xs), width - 20 + 0.5)
        self.assertLessEqual(max(ys), float(root.get("height")) - 20 + 0.5)
        # It fills the room beside the legend: wider than half the page, and many times as
        # wide as in the whole map.
        self.assertGreater(max(xs) - min(xs), 0.5 * (width - 40))
        before_width = max(x for x, _ in before) - min(x for x, _ in before)
        self.assertGreater(max(xs) - min(xs), 5 * before_width)

    @needs("render")
    def test_a_zoom_across_the_180th_meridian_keeps_the_islands_side_by_side(self):
        islands = self.path("islands.map")
        with open(islands, "w", encoding="utf-8") as f:
            f.write(ISLANDS)
        for options in (("--zoom", "1"), ("--zoom", "1", "--refit"), ()):
            with self.subTest(options=options):
                root = self.render("--level", "2", *options, source=islands)
                page, _ = map_transform(root)
                width, height = float(root.get("width")), float(root.get("height"))
                boxes = {}
                for name, rings in areas_of(root).items():
                    points = [page(x, y) for ring in rings for x, y in ring]
                    for x, y in points:
                        self.assertTrue(0 <= x <= width and 0 <= y <= height, (name, x, y))
                    boxes[name] = (min(x for x, _ in points), max(x for x, _ in points))
                west, east = boxes["West"], boxes["East"]
                self.assertLess(west[1], east[0])
                self.assertLess(east[0] - west[1], west[1] - west[0])

    @needs("render")
    def test_labels_name_the_areas_they_fit_in(self):
        root = self.render("--labels", "--width", "1400")
        labels = [t.text for t in root.iter(f"{SVG}text") if t.get("class") == "label"]
        self.assertGreater(len(labels), 30)
        self.assertTrue(set(labels) <= set(areas_of(root)))
        values = self.render("--labels", "value", "--var", "BIR74", "--width", "1400")
        texts = [t.text for t in values.iter(f"{SVG}text") if t.get("class") == "label"]
        self.assertTrue(texts and all(re.fullmatch(r"[\d,]+", t) for t in texts), texts)
        for args in (("--labels=names",), ("--labels", "value", "--level", "1")):
            r = run("render", self.map, "-o", self.path("x.svg"), *args, "-q")
            self.assertEqual(r.returncode, 2, r.stderr)

    @needs("render")
    def test_hit_at_the_centre_of_a_county_in_the_picture_names_it(self):
        for options in ((), ("--zoom", "37", "--refit", "--width", "700")):
            with self.subTest(options=options):
                root = self.render(*options)
                page, _ = map_transform(root)
                counties = areas_of(root)
                checked = 0
                for name in self.COUNTIES:
                    ring = [page(x, y) for x, y in max(counties[name], key=len)]
                    cx = (min(x for x, _ in ring) + max(x for x, _ in ring)) / 2
                    cy = (min(y for _, y in ring) + max(y for _, y in ring)) / 2
                    if not inside(ring, cx, cy):
                        continue
                    r = run("hit", self.mdf, "--svg", "%.2f" % cx, "%.2f" % cy, "-q", *options)
                    self.assertEqual(r.returncode, 0, r.stderr)
                    self.assertEqual(r.stdout.split("\t")[1], name)
                    checked += 1
                self.assertGreaterEqual(checked, 3)


def write_geojson(path, areas):
    """A GeoJSON source in longitude and latitude: one feature per area, `areas` a list of
    (code, name, rings), every ring a polygon of its own."""
    features = [{"type": "Feature", "properties": {"code": code, "name": name},
                 "geometry": {"type": "MultiPolygon",
                              "coordinates": [[ring + ring[:1]] for ring in rings]}}
                for code, name, rings in areas]
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"type": "FeatureCollection", "features": features}, f)


def map_areas(path):
    """Every area of a map file as (code, name, rings in map coordinates), outer rings and
    holes alike."""
    areas, rings = [], None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line == "[GeoUnit]":
                rings = []
                areas.append([None, None, rings])
            elif rings is not None and line.startswith("Name="):
                areas[-1][1] = line[5:]
            elif rings is not None and line.startswith("AreaStructure="):
                areas[-1][0] = int(line.split("=")[1].split()[-1])
            elif line == "[Polygon]":
                rings.append([])
            elif rings and line and not line.startswith("[") and "=" not in line:
                x, y = line.split()[:2]
                rings[-1].append([float(x), float(y)])
    return areas


# A world whose rings meet every tear: a country across 30W (the tear of a projection around
# 150E), an island ring that steps across the 180th meridian, a large island across 30W too,
# and a continent round the south pole.
WORLD = [
    (1, "Wide", [[[-60 + 12 * i, -40] for i in range(11)] +
                 [[60 - 12 * i, 50] for i in range(11)]]),
    (2, "Fiji", [[[179.2, -16.8], [-179.5, -16.8], [-179.5, -16.2], [179.2, -16.2]]]),
    (3, "Greenland", [[[-73, 60], [-12, 60], [-12, 80], [-73, 80]]]),
    (4, "Antarctica", [[[-180 + 30 * i, -70] for i in range(13)] +
                       [[180, -90], [-180, -90]]]),
]


class ProjectionTest(Workspace):
    def setUp(self):
        super().setUp()
        if not built("import"):
            self.skipTest("built without the import component")

    def import_map(self, source, name, *options):
        r = run("import", source, "-o", self.path(name), "--code", "code", "--name", "name",
                *options)
        self.assertEqual(r.returncode, 0, r.stderr)
        return self.path(name)

    def svg(self, *args):
        out = self.path("x.svg")
        r = run("render", *args, "-o", out, "-q")
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(out, encoding="utf-8") as f:
            return f.read()

    def test_a_projection_at_render_time_draws_what_an_import_with_it_draws(self):
        # The sample's counties as a source in longitude and latitude, at its four decimals.
        source = self.path("nc.geojson")
        write_geojson(source, map_areas(self.map))
        lonlat = self.import_map(source, "lonlat.map")
        for crs in ("EPSG:32119", "+proj=robin +lon_0=-79", "+proj=eqearth +lon_0=150"):
            with self.subTest(crs=crs):
                projected = self.import_map(source, "projected.map", "--project", crs)
                self.assertEqual(self.svg(lonlat, "--project", crs), self.svg(projected))

    def test_no_ring_runs_across_a_projected_world(self):
        source = self.path("world.geojson")
        write_geojson(source, WORLD)
        lonlat = self.import_map(source, "world.map")
        for crs in ("+proj=robin", "+proj=robin +lon_0=150", "+proj=eqearth +lon_0=-100",
                    "+proj=merc"):
            for at_import in (False, True):
                with self.subTest(crs=crs, at_import=at_import):
                    if at_import:
                        svg = self.svg(self.import_map(source, "p.map", "--project", crs))
                    else:
                        svg = self.svg(lonlat, "--project", crs)
                    areas = areas_of(ET.fromstring(svg))
                    xs = [x for rings in areas.values() for ring in rings for x, _ in ring]
                    width = max(xs) - min(xs)
                    for name, rings in areas.items():
                        for ring in rings:
                            span = max(x for x, _ in ring) - min(x for x, _ in ring)
                            if name == "Antarctica":
                                continue  # it runs round the pole, along the whole page
                            self.assertLess(span, width / 2, (name, ring[:4]))
                    # Fiji comes out in two pieces, unless the tear lies elsewhere.
                    self.assertEqual(len(areas["Fiji"]), 2 if "lon_0" not in crs else 1)

    def test_hit_follows_the_projection(self):
        rings = map_rings(self.map)
        ring = max(rings["Wake"], key=len)
        lon = sum(x for x, _ in ring) / len(ring)
        lat = sum(y for _, y in ring) / len(ring)
        for args in ((self.map,), (self.mdf, "--zoom", "37")):
            r = run("hit", *args, "--project", "EPSG:32119", "--lonlat", "%.5f" % lon,
                    "%.5f" % lat, "-q")
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertEqual(r.stdout.split("\t")[1].strip(), "Wake", args)

    def test_a_projected_import_is_hit_by_longitude_and_latitude(self):
        source = self.path("nc.geojson")
        write_geojson(source, map_areas(self.map))
        projected = self.import_map(source, "projected.map", "--project", "EPSG:32119")
        self.assertTrue(os.path.exists(self.path("projected.prj")))
        ring = max(map_rings(self.map)["Wake"], key=len)
        lon = sum(x for x, _ in ring) / len(ring)
        lat = sum(y for _, y in ring) / len(ring)
        r = run("hit", projected, "--lonlat", "%.5f" % lon, "%.5f" % lat, "-q")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout.split("\t")[1].strip(), "Wake")
        # A compiled copy elsewhere takes the system with it.
        os.mkdir(self.path("copy"))
        copy = self.path("copy/other.mpc")
        self.assertEqual(run("compile", projected, "-o", copy, "-q").returncode, 0)
        r = run("hit", copy, "--lonlat", "%.5f" % lon, "%.5f" % lat, "-q")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout.split("\t")[1].strip(), "Wake")
        # Without its coordinate system the map says why, in one line, and finds nothing.
        os.remove(self.path("projected.prj"))
        r = run("hit", projected, "--lonlat", "%.5f" % lon, "%.5f" % lat, "-q")
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertEqual(r.stdout, "")
        self.assertEqual(len(r.stderr.strip().split("\n")), 1, r.stderr)
        self.assertIn("coordinate system is unknown", r.stderr)

    def test_a_scale_bar_is_refused_where_one_bar_cannot_tell_the_scale(self):
        world = self.path("world.geojson")
        write_geojson(world, WORLD)
        world = self.import_map(world, "world.map")
        source = self.path("nc.geojson")
        write_geojson(source, map_areas(self.map))
        projected = self.import_map(source, "projected.map", "--project", "EPSG:32119")
        # The projected counties take a bar through their kept coordinate system...
        self.svg(projected, "--scale-bar")
        os.remove(self.path("projected.prj"))
        # ...and without it, as the world in any projection, are refused in one line.
        for args, reason in (((world,), "differs from the middle's"),
                             ((world, "--project", "+proj=robin"), "differs from the middle's"),
                             ((projected,), "coordinate system is unknown")):
            r = run("render", *args, "--scale-bar", "-o", self.path("x.svg"))
            self.assertEqual(r.returncode, 2, r.stderr)
            self.assertEqual(len(r.stderr.strip().split("\n")), 1, r.stderr)
            self.assertIn(reason, r.stderr)
            self.assertIn("scale bar", r.stderr)

    def test_a_graticule_is_drawn_alike_in_svg_and_pdf_and_refused_without_a_system(self):
        root = ET.fromstring(self.svg(self.map, "--graticule", "1"))
        group = root.find(f".//{SVG}g[@class='map']/{SVG}g[@class='graticule']")
        self.assertIsNotNone(group)
        page, _ = map_transform(root)
        lines = parse_path(group.find(f"{SVG}path").get("d").replace("Z", ""))
        self.assertGreater(len(lines), 6)
        # The middle of the longest step of a line, in the PDF drawn at 4 pixels a pixel: a
        # light grey there.
        a, b = max(((p, q) for line in lines for p, q in zip(line, line[1:])),
                   key=lambda s: abs(s[0][0] - s[1][0]) + abs(s[0][1] - s[1][1]))
        x, y = page((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        pdf = self.path("g.pdf")
        r = run("render", self.map, "--graticule", "1", "-o", pdf)
        self.assertEqual(r.returncode, 0, r.stderr)
        pixels = read_ppm(subprocess.run(["pdftoppm", "-r", "384", pdf], capture_output=True,
                                         check=True).stdout)[2]
        around = [pixels[int(y * 4) + dy][int(x * 4) + dx] for dy in range(-2, 3)
                  for dx in range(-2, 3)]
        self.assertTrue(any(c != "#ffffff" and c[1:3] == c[3:5] == c[5:7] and c > "#a0a0a0"
                            for c in around), around)
        source = self.path("nc.geojson")
        write_geojson(source, map_areas(self.map))
        projected = self.import_map(source, "projected.map", "--project", "EPSG:32119")
        self.svg(projected, "--graticule", "1")
        os.remove(self.path("projected.prj"))
        for args, reason in (((projected, "--graticule", "1"), "coordinate system is unknown"),
                             ((self.map, "--graticule", "0.001"), "take a wider step"),
                             ((self.map, "--graticule", "0"), "--graticule wants degrees")):
            with self.subTest(args=args):
                r = run("render", *args, "-o", self.path("x.svg"))
                self.assertEqual(r.returncode, 2, r.stderr)
                self.assertEqual(len(r.stderr.strip().split("\n")), 1, r.stderr)
                self.assertIn(reason, r.stderr)

    def test_a_projection_it_cannot_make_is_refused_with_the_reason(self):
        projected = self.path("projected.map")
        source = self.path("nc.geojson")
        write_geojson(source, map_areas(self.map))
        self.import_map(source, "projected.map", "--project", "EPSG:32119")
        for args, reason in (((self.map, "--project", "+proj=nonsense"),
                              "is not a coordinate system PROJ knows"),
                             ((self.map, "--project", "EPSG:4326"),
                              "is not a projected coordinate system"),
                             ((projected, "--project", "EPSG:5070"), "(LongLat=No)")):
            with self.subTest(args=args):
                skip_unless_runs(self, args)
                r = run("render", *args, "-o", self.path("x.svg"))
                self.assertNotEqual(r.returncode, 0)
                self.assertIn(reason, r.stderr)
                self.assertEqual(r.stderr.count("\n"), 1, r.stderr)


class InsetTest(Workspace):
    def setUp(self):
        super().setUp()
        if not built("import"):
            self.skipTest("built without the import component")
        def box(x0, y0, x1, y1):
            return {"type": "Polygon",
                    "coordinates": [[[x0, y0], [x1, y0], [x1, y1], [x0, y1], [x0, y0]]]}
        features = [
            ("06", "California", 1, "West", 1, box(-124, 32, -114, 42)),
            ("48", "Texas", 1, "South", 2, box(-106, 26, -94, 36)),
            ("36", "New York", 1, "East", 3, box(-80, 40, -72, 45)),
            ("02", "Alaska", 1, "Interior", 4, box(-160, 60, -141, 70)),
            ("02", "Alaska", 2, "Aleutians", 5, {"type": "MultiPolygon", "coordinates": [
                box(-176, 51, -160, 55)["coordinates"],
                box(172, 52, 179.5, 53)["coordinates"]]}),
            ("15", "Hawaii", 1, "Island", 6, box(-156, 19, -155, 20)),
        ]
        source = self.path("us.geojson")
        write_counties(source, features)
        self.us = self.path("us.map")
        r = run("import", source, "-o", self.us, "--levels",
                "State=STATE:STATE_NAME,County=COUNTY", "--name", "NAME")
        self.assertEqual(r.returncode, 0, r.stderr)

    def test_hit_names_the_area_moved_into_an_inset(self):
        for options in (("--layout", "us"), ("--inset", "02@0,0.7,0.3;15@0.3,0.8,0.2"),
                        ("--layout", "us", "--project", "EPSG:5070")):
            with self.subTest(options=options):
                out = self.path("us.svg")
                r = run("render", self.us, "-o", out, "--level", "2", *options)
                self.assertEqual(r.returncode, 0, r.stderr)
                root = ET.parse(out).getroot()
                # A thin frame round each inset, Alaska's and Hawaii's.
                frames = [g for g in root.iter(f"{SVG}g")
                          if g.get("class") == "borders" and g.get("stroke") == "#999999"]
                self.assertEqual(len(frames), 1)
                self.assertEqual(len(frames[0].findall(f"{SVG}path")), 2)
                page, _ = map_transform(root)
                counties = areas_of(root)
                for name in ("Interior", "Island", "West"):
                    ring = [page(x, y) for x, y in max(counties[name], key=len)]
                    cx = (min(x for x, _ in ring) + max(x for x, _ in ring)) / 2
                    cy = (min(y for _, y in ring) + max(y for _, y in ring)) / 2
                    r = run("hit", self.us, "--svg", "%.2f" % cx, "%.2f" % cy, "--level", "2",
                            *options)
                    self.assertEqual(r.returncode, 0, r.stderr)
                    self.assertEqual(r.stdout.split("\t")[1].strip(), name, r.stdout)
                if "--project" in options:
                    continue  # the moved areas are in their map's projection
                for name, lon, lat in (("Interior", -150, 65), ("Aleutians", 175, 52.5),
                                       ("Island", -155.5, 19.5)):
                    r = run("hit", self.us, "--lonlat", str(lon), str(lat), "--level", "2",
                            *options)
                    self.assertEqual(r.returncode, 0, r.stderr)
                    self.assertEqual(r.stdout.split("\t")[1].strip(), name, r.stdout)

    def test_the_scale_bar_hides_no_inset(self):
        for options in (("--layout", "us"), ("--inset", "02@0,0.5,0.4;15@0.4,0.8,0.2")):
            with self.subTest(options=options):
                out = self.path("us.svg")
                r = run("render", self.us, "-o", out, "--level", "2", "--scale-bar", *options)
                self.assertEqual(r.returncode, 0, r.stderr)
                root = ET.parse(out).getroot()
                bar = root.find(f".//{SVG}g[@class='scale-bar']/{SVG}rect")
                bx, by = float(bar.get("x")), float(bar.get("y"))
                bw, bh = float(bar.get("width")), float(bar.get("height"))
                page, _ = map_transform(root)
                frames = [p for g in root.iter(f"{SVG}g")
                          if g.get("class") == "borders" and g.get("stroke") == "#999999"
                          for p in g.findall(f"{SVG}path")]
                self.assertEqual(len(frames), 2)
                for frame in frames:
                    corners = [page(x, y) for x, y in parse_path(frame.get("d"))[0]]
                    x0, x1 = min(x for x, _ in corners), max(x for x, _ in corners)
                    y0, y1 = min(y for _, y in corners), max(y for _, y in corners)
                    self.assertFalse(bx < x1 and x0 < bx + bw and by < y1 and y0 < by + bh,
                                     (bx, by, bw, bh, x0, y0, x1, y1))

    def test_an_inset_of_no_area_is_refused(self):
        r = run("render", self.us, "-o", self.path("x.svg"), "--inset", "99@0,0,0.5")
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("99", r.stderr)
        r = run("render", self.us, "-o", self.path("x.svg"), "--layout", "europe")
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("no layout 'europe'", r.stderr)


def main():
    global VUMAMAP, SAMPLE
    VUMAMAP, SAMPLE = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0], "-v"])


if __name__ == "__main__":
    main()
