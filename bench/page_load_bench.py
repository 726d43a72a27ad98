#!/usr/bin/env python3
"""The offline page's time from load to the map drawn, in headless Chromium.

The county map (us-atlas' counties with vega-datasets' unemployment rates) imported and
joined with the host, written with `vumamap html`, then opened five times: the time of the
page's "vumamap-drawn" mark (since the page began to load), median of the loads, against
its goal, and the page's size. Run from the source tree with the host built
(VUMAMAP_HOST, default build/tools/vumamap) and the public data in VUMAMAP_PUBDATA
(default /work/pubdata).
"""

import os
import pathlib
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "cli"))
import cdp_browser  # noqa: E402

DRAWN_GOAL_MS = 300.0
LOADS = 5


def host(*args):
    subprocess.run([os.environ.get("VUMAMAP_HOST", "build/tools/vumamap"), *args], check=True,
                   stdout=subprocess.DEVNULL)


def county_page(folder):
    pubdata = pathlib.Path(os.environ.get("VUMAMAP_PUBDATA", "/work/pubdata"))
    counties = pubdata / "us-atlas-3.0.1/package/counties-10m.json"
    rates = next(pubdata.glob("vega-datasets*/package/data/unemployment.tsv"))
    csv = folder / "rates.csv"
    csv.write_text(rates.read_text().replace("\t", ","))
    host("import", str(counties), "-o", str(folder / "us.map"), "--levels", "County=id",
         "--name", "name", "--layer", "counties", "--source-crs", "EPSG:4326")
    host("join", str(folder / "us.map"), str(csv), "-o", str(folder / "us.mdf"), "--key", "id")
    page = folder / "us.html"
    host("html", str(folder / "us.mdf"), "-o", str(page))
    return page


def drawn_ms(browser, url):
    browser.open("about:blank", ready="true")
    browser.open(url, ready="document.body && document.body.dataset.drawnMs")
    return browser.evaluate(
        "performance.getEntriesByName('vumamap-drawn')[0].startTime")


def main():
    with tempfile.TemporaryDirectory(prefix="vumamap-page-bench-") as tmp:
        page = county_page(pathlib.Path(tmp))
        browser = cdp_browser.Browser(width=1280, height=800)
        try:
            times = [drawn_ms(browser, page.as_uri()) for _ in range(LOADS)]
        finally:
            browser.close()
        median = statistics.median(times)
        size = page.stat().st_size
    print("county page drawn after load: median %.0f ms of %s (goal under %.0f ms): %s"
          % (median, ", ".join("%.0f" % t for t in times), DRAWN_GOAL_MS,
             "met" if median < DRAWN_GOAL_MS else "MISSED"))
    print("county page size: %.2f MB" % (size / 1048576.0))
    return 0


if __name__ == "__main__":
    sys.exit(main())
