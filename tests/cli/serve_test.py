#!/usr/bin/env python3
"""The JSON interface of `vumamap serve`, on the bundled North Carolina sample, against what
the command line gives for the same setting.

usage: serve_test.py PATH/TO/vumamap PATH/TO/examples/nc
"""

import concurrent.futures
import os
import shutil
import signal
import subprocess
import sys
import unittest

import viewer_support
from viewer_support import Server, cli_fills, cli_legend

VUMAMAP = None
SAMPLE = None

# Settings as request parameters and as command-line options.
SETTINGS = [
    ({}, []),
    ({"var": "SID79", "var2": "BIR79", "calc": "ratio", "method": "jenks", "scheme": "3"},
     ["--var", "SID79", "--var2", "BIR79", "--calc", "ratio", "--method", "jenks",
      "--scheme", "3"]),
    ({"var": "BIR79", "var2": "BIR74", "calc": "percent-change", "intervals": "4",
      "method": "widths", "reverse": "1"},
     ["--var", "BIR79", "--var2", "BIR74", "--calc", "percent-change", "--intervals", "4",
      "--method", "widths", "--reverse"]),
    ({"var": "NWBIR74", "method": "bounds", "bounds": "0,500,2000"},
     ["--var", "NWBIR74", "--method", "bounds", "--bounds", "0,500,2000"]),
    ({"colors": "#ffeeaa,#cc8844,#442200"}, ["--colors", "#ffeeaa,#cc8844,#442200"]),
    ({"zoom": "37", "intervals": "3", "scheme": "0"},
     ["--zoom", "37", "--intervals", "3", "--scheme", "0"]),
    ({"palette": "viridis", "intervals": "4"}, ["--palette", "viridis", "--intervals", "4"]),
    ({"var": "BIR79", "var2": "BIR74", "calc": "difference", "palette": "RdBu", "center": "0"},
     ["--var", "BIR79", "--var2", "BIR74", "--calc", "difference", "--palette", "RdBu",
      "--center", "0"]),
]


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir, cls.mdf = viewer_support.sample_copy(SAMPLE)
        cls.server = Server(VUMAMAP, cls.mdf)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.dir)

    def ok(self, path, params=None):
        status, body = self.server.json(path, params)
        self.assertEqual(status, 200, body)
        return body

    def test_facts(self):
        facts = self.ok("api/facts")
        self.assertEqual(facts["name"], "North Carolina SIDS")
        self.assertEqual(facts["file"], "nc.mdf")
        self.assertEqual([(l["level"], l["name"], l["areas"]) for l in facts["levels"]],
                         [(1, "State", 1), (2, "County", 100)])
        self.assertEqual(facts["variables"],
                         ["BIR74", "SID74", "NWBIR74", "BIR79", "SID79", "NWBIR79"])
        self.assertEqual(facts["defaultLevel"], 2)
        self.assertIn({"name": "RdBu", "kind": "diverging"}, facts["palettes"])
        self.assertEqual([c["word"] for c in facts["calcs"]],
                         ["percent-change", "percent", "ratio", "difference"])

    def test_scene_areas_and_colours_are_those_of_the_command_line(self):
        for params, options in SETTINGS:
            with self.subTest(options=options):
                scene = self.ok("api/scene", params)
                rows = [{"range": r["range"], "low": r.get("low"), "high": r.get("high"),
                         "count": r["count"], "color": r["color"]} for r in scene["legend"]]
                self.assertEqual(rows, cli_legend(VUMAMAP, self.mdf, options))
                expected = cli_fills(VUMAMAP, self.mdf, options)
                got = {a["codes"]: (a["name"], a["value"], a["fill"]) for a in scene["areas"]}
                self.assertEqual(got, {codes: area[:3] for codes, area in expected.items()})
                legend = self.ok("api/legend", params)
                self.assertEqual(legend["legend"], scene["legend"])
                self.assertEqual(legend["title"], scene["title"])
                self.assertEqual(legend["legendTitle"], scene["legendTitle"])

    def test_rings_are_reduced_to_the_resolution_asked_for(self):
        full = self.ok("api/scene", {"px": "0"})
        coarse = self.ok("api/scene", {"px": "100"})
        self.assertEqual(full["cell"], 1)
        self.assertEqual(full["points"], 2421)  # every point of the map
        self.assertLess(coarse["points"], full["points"] * 0.7)
        self.assertEqual(len(coarse["areas"]), 100)
        self.assertTrue(all(area["rings"] for area in coarse["areas"]))  # none vanishes
        cell = coarse["cell"]
        for area in coarse["areas"]:
            for ring in area["rings"]:
                self.assertGreaterEqual(len(ring), 6)  # three points at least
                for v in ring:  # on the grid of the cell, to the whole unit
                    self.assertLessEqual(abs(v - round(v / cell) * cell), 0.5 + 1e-9)

    def test_hit_inside_five_counties(self):
        points = viewer_support.county_points(VUMAMAP, self.mdf)
        for name, (codes, (x, y), value) in points.items():
            with self.subTest(county=name):
                hit = self.ok("api/hit", {"x": x, "y": y})
                self.assertEqual(hit["areas"], [{"codes": codes, "id": codes, "name": name, "value": value}])
                # At the state's level the point lies in the state.
                state = self.ok("api/hit", {"x": x, "y": y, "level": 1})
                self.assertEqual([a["codes"] for a in state["areas"]], ["37"])
        self.assertEqual(self.ok("api/hit", {"x": 100, "y": 5})["areas"], [])

    def test_zoom_in_and_out(self):
        into = self.ok("api/zoom", {"level": 1, "in": "37"})
        self.assertEqual(into, {"changed": True,
                                "view": {"zoom": "37", "rootName": "North Carolina", "level": 2}})
        scene = self.ok("api/scene", {"zoom": "37", "level": 2})
        self.assertEqual(len(scene["areas"]), 100)
        self.assertEqual(scene["title"], "BIR74 - North Carolina")
        out = self.ok("api/zoom", {"zoom": "37", "level": 2, "out": 1})
        self.assertEqual(out["view"], {"zoom": "", "rootName": "North Carolina SIDS", "level": 1})
        self.assertTrue(out["changed"])
        self.assertFalse(self.ok("api/zoom", {"level": 1, "out": 1})["changed"])
        self.assertEqual(len(self.ok("api/scene", {"level": 1})["areas"]), 1)

    def test_bad_parameters_get_400_with_a_reason(self):
        cases = [
            ("api/scene", {"intervals": "9"}, "intervals wants a whole number from 1 to 7, not '9'"),
            ("api/scene", {"var": "NOPE"}, "no variable 'NOPE' in the file (its variables: "
             "BIR74, SID74, NWBIR74, BIR79, SID79, NWBIR79)"),
            ("api/scene", {"var2": "BIR74"}, "var2 needs calc"),
            ("api/scene", {"zoom": "37 999"}, "no area has the codes 37 999"),
            ("api/scene", {"zoom": "abc"}, "no area has the identifier or name 'abc'"),
            ("api/scene", {"px": "99999"}, "px wants a whole number from 0 to 16000, not '99999'"),
            ("api/scene", {"zoom": "37", "level": "0"}, "no area at level 0 under 'North Carolina'"),
            ("api/scene", {"bogus": "1"}, "unknown parameter 'bogus'"),
            ("api/hit", {"x": "12"}, "hit needs the drawing point x and y"),
            ("api/hit", {"x": "a", "y": "1"},
             "x wants a whole number from -2147483648 to 2147483647, not 'a'"),
            ("api/zoom", {"in": "1 2 3 4 5 6 7 8 9"}, "no area has the codes '1 2 3 4 5 6 7 8 9'"),
            ("api/zoom", {}, "zoom needs either in=CODES or out=1"),
            ("api/facts", {"x": "1"}, "facts take no parameters"),
        ]
        for path, params, reason in cases:
            with self.subTest(path=path, params=params):
                status, body = self.server.json(path, params)
                self.assertEqual((status, body), (400, {"error": reason}))

    def test_what_is_not_served(self):
        status, headers, body = self.server.get("api/nothing")
        self.assertEqual((status, headers["Content-Type"]), (404, "application/json; charset=utf-8"))
        self.assertIn(b'"error"', body)
        status, headers, _ = self.server.get("api/scene", method="POST", data=b"x=1")
        self.assertEqual((status, headers["Allow"]), (405, "GET, HEAD"))
        status, _, _ = self.server.get("api/scene", {"var": "x" * 9000})
        self.assertEqual(status, 414)
        status, _, body = self.server.get("/", headers={"Host": "attacker.example:%d" % self.server.port})
        self.assertEqual(status, 403)
        for path, kind in [("/", "text/html"), ("/viewer.js", "text/javascript"),
                           ("/viewer.css", "text/css")]:
            status, headers, body = self.server.get(path)
            self.assertEqual(status, 200)
            self.assertTrue(headers["Content-Type"].startswith(kind))
            self.assertEqual(headers["X-Content-Type-Options"], "nosniff")
            self.assertGreater(len(body), 500)

    def test_answers_go_uncompressed_to_a_browser(self):
        # The HTTP library's brotli is far slower than sending the bytes over the loopback.
        plain = self.server.get("api/scene")
        status, headers, body = self.server.get(
            "api/scene", headers={"Accept-Encoding": "gzip, deflate, br"})
        self.assertEqual((status, headers["Content-Encoding"], body), (200, None, plain[2]))

    def test_fifty_concurrent_requests_are_answered_correctly(self):
        requests = []
        for i in range(50):
            params, _ = SETTINGS[i % len(SETTINGS)]
            kind = ["api/scene", "api/legend", "api/hit"][i % 3]
            extra = {"x": 16000, "y": -6000} if kind == "api/hit" else {}
            requests.append((kind, dict(params, **extra)))
        alone = [self.server.json(path, params) for path, params in requests]
        self.assertTrue(all(status == 200 for status, _ in alone))
        with concurrent.futures.ThreadPoolExecutor(max_workers=50) as pool:
            together = list(pool.map(lambda r: self.server.json(*r), requests))
        self.assertEqual(together, alone)


class LifeTest(unittest.TestCase):
    def setUp(self):
        self.dir, _ = viewer_support.sample_copy(SAMPLE)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def test_ctrl_c_and_sigterm_stop_it_cleanly(self):
        for sig, word in [(signal.SIGINT, "Ctrl-C"), (signal.SIGTERM, "SIGTERM")]:
            with self.subTest(signal=word):
                server = Server(VUMAMAP, os.path.join(self.dir, "nc.mdf"))
                self.assertEqual(server.json("api/facts")[0], 200)
                code, err = server.stop(sig)
                self.assertEqual(code, 0, err)
                self.assertIn("stopped (%s)" % word, err)
        self.assertEqual(sorted(os.listdir(self.dir)), ["nc.map", "nc.mdf"])  # wrote nothing

    def test_a_data_file_naming_a_map_outside_its_folder_is_refused(self):
        inner = os.path.join(self.dir, "inner")
        os.mkdir(inner)
        with open(os.path.join(self.dir, "nc.mdf")) as f:
            text = f.read()
        with open(os.path.join(inner, "nc.mdf"), "w") as f:
            f.write(text.replace("MapFile=nc", "MapFile=../nc"))
        result = subprocess.run([VUMAMAP, "serve", os.path.join(inner, "nc.mdf"), "--port", "0"],
                                capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 1)
        self.assertIn("names the map '../nc' outside its folder", result.stderr)
        # The same file renders: only the viewer is held to the folder.
        self.assertEqual(subprocess.run([VUMAMAP, "legend", os.path.join(inner, "nc.mdf"), "-q"],
                                        capture_output=True, timeout=60).returncode, 0)

    def test_a_port_in_use_is_reported(self):
        server = Server(VUMAMAP, os.path.join(self.dir, "nc.mdf"))
        try:
            result = subprocess.run([VUMAMAP, "serve", os.path.join(self.dir, "nc.mdf"),
                                     "--port", str(server.port)],
                                    capture_output=True, text=True, timeout=60)
            self.assertEqual(result.returncode, 1)
            self.assertIn("cannot listen on 127.0.0.1:%d" % server.port, result.stderr)
        finally:
            server.stop()

    def test_usage_errors(self):
        for args, reason in [(["--port", "70000"], "--port wants a whole number from 0 to 65535"),
                             (["--intervals", "3"], "unknown option '--intervals'")]:
            result = subprocess.run([VUMAMAP, "serve", os.path.join(self.dir, "nc.mdf"), *args],
                                    capture_output=True, text=True, timeout=60)
            self.assertEqual(result.returncode, 2)
            self.assertIn(reason, result.stderr)


if __name__ == "__main__":
    viewer_support.main(sys.modules[__name__])
