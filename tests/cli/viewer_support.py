"""What the tests of the browser viewer share: a `vumamap serve` on a free port of 127.0.0.1,
its JSON answers, and what the command line says for the same setting (legend rows, the
fills of a rendered SVG, and points that `vumamap hit` finds inside chosen counties).
"""

import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.parse
import urllib.request
import xml.etree.ElementTree as ET

from cli_test import inside, legend_rows, parse_path

SVG = "{http://www.w3.org/2000/svg}"
# Five counties spread over the state, and one made of several polygons.
COUNTIES = ["Wake", "Buncombe", "Dare", "Robeson", "Mecklenburg"]


class Server:
    """`vumamap serve FILE --port 0` until stop(); the port is read from what it prints."""

    def __init__(self, vumamap, path, *options):
        self.proc = subprocess.Popen([vumamap, "serve", path, "--port", "0", *options],
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        match = re.search(r"http://127\.0\.0\.1:(\d+)/", line)
        if not match:
            self.proc.kill()
            raise RuntimeError("serve did not start: %r %r" % (line, self.proc.stderr.read()))
        self.port = int(match.group(1))
        self.url = "http://127.0.0.1:%d/" % self.port

    def get(self, path, params=None, headers=None, method="GET", data=None):
        """(status, headers, body bytes) of a request."""
        query = "?" + urllib.parse.urlencode(params) if params else ""
        request = urllib.request.Request(self.url + path.lstrip("/") + query, data=data,
                                         headers=headers or {}, method=method)
        try:
            with urllib.request.urlopen(request, timeout=30) as response:
                return response.status, response.headers, response.read()
        except urllib.error.HTTPError as error:
            return error.code, error.headers, error.read()

    def json(self, path, params=None):
        """(status, parsed JSON) of a request."""
        status, _, body = self.get(path, params)
        return status, json.loads(body)

    def stop(self, sig=signal.SIGINT, timeout=10):
        """Sends the signal; the exit status and what it wrote on standard error."""
        if self.proc.poll() is None:
            self.proc.send_signal(sig)
        try:
            self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise
        err = self.proc.stderr.read()
        self.proc.stdout.close()
        self.proc.stderr.close()
        return self.proc.returncode, err


def main(module):
    """Runs a test script's tests with its VUMAMAP and SAMPLE from the command line."""
    module.VUMAMAP, module.SAMPLE = sys.argv[1], sys.argv[2]
    unittest.main(module=module, argv=[sys.argv[0], "-v"])


def sample_copy(sample):
    """A fresh folder holding the sample's map and data file; the data file's path."""
    folder = tempfile.mkdtemp(prefix="vumamap-viewer-")
    for name in ("nc.map", "nc.mdf"):
        shutil.copy(os.path.join(sample, name), folder)
    return folder, os.path.join(folder, "nc.mdf")


def run(vumamap, *args):
    result = subprocess.run([vumamap, *args], capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise AssertionError("vumamap %s failed: %s" % (" ".join(args), result.stderr))
    return result.stdout


def cli_legend(vumamap, mdf, options):
    """The legend table with the bounds as the legend holds them, as the viewer gives them."""
    return legend_rows(run(vumamap, "legend", mdf, "--exact", *options))


def cli_fills(vumamap, mdf, options):
    """codes -> (name, value text, fill) of every area `vumamap render` draws."""
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "map.svg")
        run(vumamap, "render", mdf, "-o", out, "-q", *options)
        root = ET.parse(out).getroot()
    areas = {}
    for path in root.iter(SVG + "path"):
        title = path.find(SVG + "title").text
        match = re.fullmatch(r"(.*) \(([^)]*)\)(?:: (.*))?", title)
        areas[match.group(2)] = (match.group(1), match.group(3) or "", path.get("fill"),
                                 parse_path(path.get("d")))
    return areas


def interior_point(ring):
    """A drawing point well inside a ring: of a grid over its box, the inside point farthest
    from the ring's corners."""
    xs = [p[0] for p in ring]
    ys = [p[1] for p in ring]
    best, best_distance = None, -1
    steps = 24
    for i in range(1, steps):
        for j in range(1, steps):
            x = min(xs) + (max(xs) - min(xs)) * i // steps
            y = min(ys) + (max(ys) - min(ys)) * j // steps
            if not inside(ring, x, y):
                continue
            distance = min((x - px) ** 2 + (y - py) ** 2 for px, py in ring)
            if distance > best_distance:
                best, best_distance = (x, y), distance
    return best


def county_points(vumamap, mdf):
    """name -> (codes, drawing point, value text) for COUNTIES, each point one that
    `vumamap hit` places in that county, with the value it reports."""
    areas = cli_fills(vumamap, mdf, [])
    points = {}
    for codes, (name, _, _, rings) in areas.items():
        if name not in COUNTIES:
            continue
        ring = max(rings, key=len)
        x, y = interior_point(ring)
        hit = run(vumamap, "hit", mdf, str(x), str(y)).strip().split("\t")
        if hit[:2] != [codes, name]:
            raise AssertionError("hit at %d %d gave %r, not %s" % (x, y, hit, name))
        points[name] = (codes, (x, y), hit[2])
    if sorted(points) != sorted(COUNTIES):
        raise AssertionError("counties missing from the render: %r" % points.keys())
    return points
