#!/usr/bin/env python3
"""Runs the built `vumamap` host as a user would, on the bundled North Carolina sample.

usage: cli_test.py PATH/TO/vumamap PATH/TO/examples/nc
"""

import os
import pty
import select
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
VUMAMAP = None
SAMPLE = None


def run(*args, stdin=None, timeout=120):
    return subprocess.run([VUMAMAP, *args], capture_output=True, text=True, stdin=stdin,
                          timeout=timeout)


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
    """The rings of a path as lists of drawing points (the SVG keeps y negated)."""
    rings = []
    for sub in re.findall(r"M[^MZ]*Z?", d):
        pts = re.findall(r"(-?\d+),(-?\d+)", sub)
        rings.append([(int(x), -int(y)) for x, y in pts])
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

    def test_title_legend_and_no_data_entry(self):
        root = self.render("--var", "SID79", "--var2", "BIR79", "--calc", "ratio",
                           "--method", "jenks", "--intervals", "4")
        self.assertEqual(root.find(f"{SVG}title").text,
                         "SID79 / BIR79 (Ratio): North Carolina SIDS")
        texts = [t.text for t in root.iter(f"{SVG}text")]
        self.assertIn("SID79 / BIR79 (Ratio): North Carolina SIDS", texts)
        self.assertIn("Legend", texts)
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
        self.assertEqual(entries[-1].find(f"{SVG}rect").get("fill"), "#ffffff")
        alamance = [p for p in root.findall(f".//{SVG}path")
                    if p.find(f"{SVG}title").text.startswith("Alamance")]
        self.assertEqual(alamance[0].get("fill"), "#ffffff")
        self.assertIn("<no data>", alamance[0].find(f"{SVG}title").text)

    def test_user_bounds_and_colours(self):
        root = self.render("--var", "BIR74", "--method", "bounds", "--bounds", "0,1000,5000",
                           "--colors", "#ff0000,#00ff00,#0000ff")
        fills = {p.get("fill") for p in root.findall(f".//{SVG}path[@class='area']")}
        self.assertEqual(fills, {"#ff0000", "#00ff00", "#0000ff"})
        legend = legend_rows(run("legend", self.mdf, "--var", "BIR74", "--method", "bounds",
                                 "--bounds", "0,1000,5000").stdout)
        self.assertEqual([r["low"] for r in legend], [248.0, 1000.0, 5000.0])

    def test_zoom_and_level(self):
        root = self.render("--zoom", "37", "--level", "1")
        self.assertEqual(len(root.findall(f".//{SVG}path[@class='area']")), 1)

    def test_a_map_file_alone_is_drawn_as_outlines(self):
        out = self.path("map.svg")
        r = run("render", self.map, "-o", out)
        self.assertEqual(r.returncode, 0, r.stderr)
        paths = ET.parse(out).getroot().findall(f".//{SVG}path[@class='area']")
        self.assertEqual(len(paths), 100)
        self.assertTrue(all(p.get("fill") == "none" for p in paths))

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

    def test_an_existing_output_is_replaced_and_inputs_are_never_written(self):
        out = self.path("out.svg")
        with open(out, "w") as f:
            f.write("old")
        self.render("--var", "BIR74")
        with open(out) as f:
            self.assertTrue(f.read().startswith("<?xml"))
        with open(self.mdf, "rb") as f:
            before = f.read()
        r = run("render", self.mdf, "-o", self.mdf)
        self.assertEqual(r.returncode, 1)
        self.assertIn("refusing", r.stderr)
        with open(self.mdf, "rb") as f:
            self.assertEqual(f.read(), before)
        r = run("render", self.mdf, "-o", self.map)
        self.assertEqual(r.returncode, 1)
        # Once compiled, the data file loads the compiled map; its map file is still its own.
        self.assertEqual(run("compile", self.map).returncode, 0)
        r = run("render", self.mdf, "-o", self.map)
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertIn("refusing", r.stderr)
        r = run("render", self.mdf, "-o", self.path("nc.mpc"))
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertEqual([n for n in os.listdir(self.dir) if ".tmp" in n], [])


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
             "--intervals", "3"),
            ("render", self.mdf, "-o", "x.svg", "--frob"),
            ("render", self.mdf, "-o", "x.svg", "--var", "NOSUCH"),
            ("legend",),
            ("hit", self.map, "1"),
            ("hit", self.map, "a", "b"),
            ("tree", self.map, "-o", "t.txt"),
        ]
        for args in cases:
            with self.subTest(args=args):
                r = run(*args)
                self.assertEqual(r.returncode, 2, r.stderr)
                if args:
                    # Messages of a load may come first; the reason is the last line.
                    self.assertRegex(r.stderr.strip().split("\n")[-1],
                                     r"^vumamap( \w+)?: .+ \(see 'vumamap ([a-z]+ )?--help'\)$")

    def test_help_and_version(self):
        for cmd in ("render", "legend", "info", "compile", "tree", "hit"):
            with self.subTest(cmd=cmd):
                r = run(cmd, "--help")
                self.assertEqual(r.returncode, 0)
                self.assertTrue(r.stdout.startswith("usage: vumamap " + cmd))
        r = run("--version")
        self.assertEqual(r.returncode, 0)
        self.assertRegex(r.stdout, r"^vumamap \d+\.\d+\.\d+\n$")

    def test_a_missing_data_file_exits_1_with_the_reason(self):
        r = run("render", self.path("missing.mdf"), "-o", self.path("x.svg"))
        self.assertEqual(r.returncode, 1)
        self.assertIn("missing.mdf", r.stderr)
        self.assertFalse(os.path.exists(self.path("x.svg")))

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

    def test_a_data_file_whose_map_is_missing_exits_1(self):
        os.remove(self.map)
        r = run("render", self.mdf, "-o", self.path("x.svg"))
        self.assertEqual(r.returncode, 1)
        self.assertIn("Can't find Tamlo Map File:  nc", r.stderr)
        r = run("render", self.mdf, "-o", self.path("x.svg"), "--quiet")
        self.assertEqual(r.returncode, 1)
        self.assertEqual(len(r.stderr.strip().split("\n")), 1, r.stderr)


class QuestionTest(Workspace):
    def edit_mdf(self, old, new):
        with open(self.mdf, encoding="utf-8") as f:
            text = f.read()
        self.assertIn(old, text)
        with open(self.mdf, "w", encoding="utf-8") as f:
            f.write(text.replace(old, new))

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

    def run_on_terminal(self, *args, answer=b""):
        """Runs the host with a terminal for its input and output, answering every [y/n]
        prompt with `answer`; returns the exit status and everything it wrote."""
        try:
            pid, fd = pty.fork()
        except OSError as e:
            self.skipTest(f"no pseudo-terminal here: {e}")
        if pid == 0:
            os.execv(VUMAMAP, [VUMAMAP, *args])
        seen = b""
        answered = 0
        deadline = time.time() + 60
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
            if seen.count(b"[y/n] ") > answered:
                os.write(fd, answer)
                answered += 1
        _, status = os.waitpid(pid, 0)
        os.close(fd)
        return os.waitstatus_to_exitcode(status), seen.decode("utf-8", "replace")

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

    def test_a_map_load_shows_progress_on_a_terminal(self):
        code, out = self.run_on_terminal("render", self.map, "-o", self.path("x.svg"))
        self.assertEqual(code, 0, out)
        self.assertIn("Loading map file ... please wait [", out)
        self.assertIn("100%", out)
        # Without a terminal there is no bar.
        r = run("render", self.map, "-o", self.path("y.svg"))
        self.assertNotIn("please wait", r.stderr)


class CancelTest(Workspace):
    def test_ctrl_c_during_a_load_cancels_it(self):
        # The map comes through a pipe, so the load waits for it: Ctrl-C arrives first and
        # is seen by the load as Cancel.
        p = subprocess.Popen([VUMAMAP, "render", "/dev/stdin", "-o", self.path("x.svg")],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True)
        time.sleep(1.0)
        p.send_signal(signal.SIGINT)
        with open(self.map, encoding="utf-8") as f:
            out, err = p.communicate(f.read(), timeout=60)
        self.assertEqual(p.returncode, 1, err)
        self.assertIn("Map file not loaded.", err)
        self.assertFalse(os.path.exists(self.path("x.svg")))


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


def main():
    global VUMAMAP, SAMPLE
    VUMAMAP, SAMPLE = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0], "-v"])


if __name__ == "__main__":
    main()
